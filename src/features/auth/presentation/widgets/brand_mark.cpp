/*
 * Lays out the brand row: the logo drawn 36 pixels high, then the brand word in the large title
 * style, 12 pixels apart, held at the left edge.
 */
#include "features/auth/presentation/widgets/brand_mark.h"

#include "core/theme/theme_properties.h"
#include "core/ui/brand_logo.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int logoHeight = 36;
constexpr int gap = 12;

} // namespace

BrandMark::BrandMark(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("brandMark"));
    auto *word = new QLabel(BrandLogo::word(), this);
    ThemeProperties::setTextStyle(word, TextStyle::TitleLarge);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    row->addWidget(new BrandLogo(logoHeight, 1.0, this));
    row->addWidget(word);
    // The trailing stretch takes the spare width, so a wide row does not spread the logo and the
    // word apart.
    row->addStretch();
}
