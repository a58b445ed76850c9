#include "features/auth/presentation/widgets/address_notice.h"

#include "core/theme/theme_properties.h"
#include "core/ui/brand_logo.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int padding = 20;
constexpr int cornerRadius = 12;
constexpr int iconSize = 24;
constexpr int gap = 12;
constexpr qreal tintOpacity = 0.08;

} // namespace

AddressNotice::AddressNotice(Icon envelope, QWidget *parent)
    : QFrame(parent)
    , m_address(new QLabel(this))
{
    setObjectName(QStringLiteral("addressNotice"));
    // The brand colour in both themes, as the envelope is.
    QColor tint = BrandLogo::color();
    tint.setAlphaF(tintOpacity);
    setStyleSheet(QStringLiteral("#addressNotice { background-color: %1; border-radius: %2px; }")
                      .arg(tint.name(QColor::HexArgb))
                      .arg(cornerRadius));

    auto *icon = new QLabel(Icons::glyph(envelope), this);
    icon->setFont(Icons::font(iconSize));
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(BrandLogo::color().name()));

    m_address->setObjectName(QStringLiteral("address"));
    m_address->setWordWrap(true);
    m_address->setTextFormat(Qt::PlainText);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_address->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ThemeProperties::setTextStyle(m_address, TextStyle::BodyMedium);
    m_address->setStyleSheet(QStringLiteral("font-weight: 600;"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(gap);
    row->addWidget(icon);
    row->addWidget(m_address, 1);
}

void AddressNotice::setAddress(const QString &address)
{
    m_address->setText(address);
}

QString AddressNotice::address() const
{
    return m_address->text();
}
