/*
 * Sets the row's margins and spacing, then adds the icon before a stretching column for the texts.
 */
#include "features/profile/presentation/widgets/profile_tile_layout.h"

#include <QVBoxLayout>

ProfileTileLayout::ProfileTileLayout(QWidget *tile, QWidget *icon)
    : QHBoxLayout(tile)
    , m_texts(new QVBoxLayout)
{
    setContentsMargins(20, 14, 20, 14);
    setSpacing(14);
    addWidget(icon);
    m_texts->setSpacing(2);
    addLayout(m_texts, 1);
}
