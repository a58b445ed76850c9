/*
 * Draws a framed row of an envelope icon and a wrapping, selectable plain-text address. The first
 * construction installs an accessibility factory, once for the process, so screen readers meet
 * every AddressNotice as a group with a localized name. setAddress and address only write and read
 * the label's text.
 */
#include "features/auth/presentation/widgets/address_notice.h"

#include "core/localization/app_localizations.h"
#include "core/theme/text_styles.h"
#include "core/theme/theme_properties.h"
#include "core/ui/icon_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int padding = 20;
constexpr int iconSize = 24;
constexpr int gap = 12;

// Screen readers meet the box as a group named for what it holds, in the language in force;
// its label reads out the address.
class NoticeAccessible : public QAccessibleWidget
{
public:
    // The Grouping role makes the notice one group whose contents are read out inside it.
    explicit NoticeAccessible(AddressNotice *notice)
        : QAccessibleWidget(notice, QAccessible::Grouping)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        // Only the name is replaced, looked up on each call so it follows the language in force;
        // other texts come from the base class.
        return kind == QAccessible::Name ? AppLocalizations::of().t(u"common.email") : QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *accessibleNotice(const QString &, QObject *object)
{
    // qobject_cast also matches subclasses; any other object gets null, so Qt turns to other
    // factories or its default.
    if (auto *notice = qobject_cast<AddressNotice *>(object))
        return new NoticeAccessible(notice);
    return nullptr;
}

} // namespace

AddressNotice::AddressNotice(Icon envelope, QWidget *parent)
    : QFrame(parent)
    , m_address(new QLabel(this))
{
    // A function-local static is set up only once, so the comma expression installs the factory on
    // the first construction and just yields true.
    [[maybe_unused]] static const bool accessibleInstalled = (QAccessible::installFactory(accessibleNotice), true);
    setObjectName(QStringLiteral("addressNotice"));
    ThemeProperties::setThemeRole(this, "brandNotice");

    auto *icon = new IconView(Icons::icon(envelope, &AppTheme::brandIndigo), iconSize, this);

    m_address->setObjectName(QStringLiteral("address"));
    m_address->setWordWrap(true);
    // Plain text makes characters such as "<" in an address show as they are.
    m_address->setTextFormat(Qt::PlainText);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Ignored width lets a long address wrap inside the available width instead of widening the
    // notice.
    m_address->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_address->setFont(TextStyles::font(TextStyle::BodyMedium, QFont::DemiBold));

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
