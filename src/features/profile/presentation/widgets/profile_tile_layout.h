#pragma once

#include <QHBoxLayout>

class QVBoxLayout;

// The layout every row of a profile section shares: its icon, a column of texts that takes the
// room left, then what the row shows at its end, added in order.
class ProfileTileLayout : public QHBoxLayout
{
public:
    // Installs itself on tile.
    ProfileTileLayout(QWidget *tile, QWidget *icon);

    // The texts, one under the other.
    QVBoxLayout *texts() const { return m_texts; }

private:
    QVBoxLayout *m_texts;
};
