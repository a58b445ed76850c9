/*
 * Implements the section card, its rows and the dividers between them. ProfileSection paints a
 * bordered rounded card and stacks a title row, a line and the rows added through addRow.
 * ProfileActionTile builds its icon and texts on a ProfileTileLayout. Its tap action decides the
 * focus, the cursor, the chevron and the hover tint, and what screen readers see: through
 * TileAccessible, a button with a press action, or a grouping. setIcon, setSubtitle and setWarning
 * all end in applyWarning, which rebuilds the icon, the subtitle's role and the accessible
 * description from the stored shape, look and warning.
 */
#include "features/profile/presentation/widgets/profile_section.h"

#include "core/theme/current_theme.h"
#include "core/theme/text_styles.h"
#include "core/theme/theme_properties.h"
#include "core/ui/icon_view.h"
#include "features/profile/presentation/widgets/profile_tile_layout.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int cardRadius = 16;
constexpr int iconSize = 20;
constexpr int titlePixelSize = 17;
constexpr int subtitlePixelSize = 13;

// A row with a tap action is a button to screen readers, one without a plain group whose
// trailing view does the talking.
class TileAccessible : public QAccessibleWidget
{
public:
    // The role comes from isTappable at the moment the interface is created; actionNames and
    // doAction ask the tile again on each call.
    explicit TileAccessible(ProfileActionTile *tile)
        : QAccessibleWidget(tile, tile->isTappable() ? QAccessible::Button : QAccessible::Grouping)
    {
    }

    QStringList actionNames() const override
    {
        return tile()->isTappable() ? QStringList{pressAction()} + QAccessibleWidget::actionNames()
                                    : QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        // A press on a row without a tap action falls through to the base class.
        if (actionName == pressAction() && tile()->isTappable())
            tile()->tap();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    ProfileActionTile *tile() const { return static_cast<ProfileActionTile *>(widget()); }
};

QAccessibleInterface *tileAccessible(const QString &className, QObject *object)
{
    // Answers only for this class name; returning null leaves other objects to the other factories
    // and Qt's defaults.
    if (className == QLatin1StringView("ProfileActionTile"))
        return new TileAccessible(static_cast<ProfileActionTile *>(object));
    return nullptr;
}

QIcon tileIcon(Icon icon, ProfileActionTile::Look look)
{
    // Destructive rows get the danger colour; every other look gets the muted text colour.
    return Icons::icon(icon,
                       look == ProfileActionTile::Look::Destructive ? &AppPalette::danger : &AppPalette::textMuted);
}

} // namespace

ProfileSection::ProfileSection(const QString &name, Icon icon, QWidget *action, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_rows(new QVBoxLayout)
{
    setObjectName(name);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 18, 16, 12);
    header->setSpacing(10);
    header->addWidget(new IconView(Icons::icon(icon, &AppPalette::primary), iconSize, this));
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    // The large title style at a smaller size, as the label's own font: no style sheet rule sets one.
    m_title->setFont(TextStyles::font(TextStyle::TitleLarge, titlePixelSize, *m_title));
    header->addWidget(m_title, 1);
    if (action)
        header->addWidget(action);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);

    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    auto *column = new QVBoxLayout(this);
    // One pixel on the sides and at the bottom keeps the rows inside the 1-pixel border that
    // paintEvent draws.
    column->setContentsMargins(1, 0, 1, 1);
    column->setSpacing(0);
    column->addLayout(header);
    column->addWidget(line);
    column->addLayout(m_rows);
}

void ProfileSection::setTitle(const QString &title)
{
    m_title->setText(title);
}

void ProfileSection::addRow(QWidget *row)
{
    m_rows->addWidget(row);
}

void ProfileSection::paintEvent(QPaintEvent *)
{
    const AppPalette &palette = CurrentTheme::get().palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.border, 1));
    painter.setBrush(palette.surface);
    // Inset by half a pixel, so the 1-pixel antialiased pen falls on whole pixels and is not cut
    // off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
}

ProfileActionTile::ProfileActionTile(const QString &name, Icon icon, Look look, QWidget *parent)
    : QWidget(parent)
    , m_icon(new IconView(tileIcon(icon, look), iconSize, this))
    , m_title(new QLabel(this))
    , m_subtitle(new QLabel(this))
    , m_chevron(new IconView(Icons::icon(Icon::ChevronRight), iconSize, this))
    , m_look(look)
    , m_iconShape(icon)
{
    // The factory is installed once per process, by the first tile constructed, through the
    // function-local static.
    static const bool factoryInstalled = (QAccessible::installFactory(tileAccessible), true);
    Q_UNUSED(factoryInstalled);

    setObjectName(name);
    setAttribute(Qt::WA_Hover);
    m_title->setObjectName(QStringLiteral("tileTitle"));
    m_subtitle->setObjectName(QStringLiteral("tileSubtitle"));
    QFont titleFont = m_title->font();
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    // The title's danger role is set only for the destructive look and is never changed
    // afterwards.
    if (look == Look::Destructive)
        ThemeProperties::setThemeRole(m_title, "danger");
    ThemeProperties::setThemeRole(m_subtitle, "muted");
    m_subtitle->setFont(TextStyles::font(TextStyle::BodySmall, subtitlePixelSize, *m_subtitle));
    // Both start hidden: the subtitle appears once it has text, and the chevron once there is a
    // tap action and no trailing view.
    m_subtitle->hide();
    m_chevron->hide();

    auto *row = new ProfileTileLayout(this, m_icon);
    row->texts()->addWidget(m_title);
    row->texts()->addWidget(m_subtitle);
    row->addWidget(m_chevron);
}

void ProfileActionTile::setIcon(Icon icon)
{
    // Only the stored shape changes here; applyWarning decides whether this shape or the warning
    // sign is shown.
    m_iconShape = icon;
    applyWarning();
}

void ProfileActionTile::setTitle(const QString &title)
{
    m_title->setText(title);
    setAccessibleName(title);
}

void ProfileActionTile::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    // An empty subtitle hides the label, so the title stands alone in the texts column.
    m_subtitle->setVisible(!subtitle.isEmpty());
    applyWarning();
}

void ProfileActionTile::setWarning(const QString &warning)
{
    m_warning = warning;
    applyWarning();
}

void ProfileActionTile::applyWarning()
{
    m_icon->setIcon(isWarning() ? Icons::icon(Icon::Warning, &AppPalette::danger) : tileIcon(m_iconShape, m_look));
    ThemeProperties::setThemeRole(m_subtitle, isWarning() ? "danger" : "muted");
    // Empty parts are dropped before the join. Subtitle "Off" with no warning gives "Off"; with
    // warning "Set up" it gives "Off", a newline, then "Set up".
    QStringList description{m_subtitle->text(), m_warning};
    description.removeAll(QString());
    setAccessibleDescription(description.join(QLatin1Char('\n')));
}

QString ProfileActionTile::subtitle() const
{
    return m_subtitle->text();
}

void ProfileActionTile::setTrailing(QWidget *trailing)
{
    m_trailing = trailing;
    // Once a trailing view is set, the chevron stays hidden, because setTapAction checks
    // m_trailing.
    m_chevron->hide();
    // Screen readers on Linux name a drop-down by the label it is the buddy of.
    m_title->setBuddy(trailing);
    // layout() is the ProfileTileLayout built in the constructor, so the view is added at the
    // row's end, after the hidden chevron.
    static_cast<QHBoxLayout *>(layout())->addWidget(trailing);
}

void ProfileActionTile::setTapAction(std::function<void()> action)
{
    m_tap = std::move(action);
    // Setting an empty function clears the action and also takes away the focus and the hand
    // cursor.
    setFocusPolicy(m_tap ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(m_tap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_chevron->setVisible(m_tap && !m_trailing);
}

void ProfileActionTile::tap()
{
    if (m_tap)
        m_tap();
}

void ProfileActionTile::paintEvent(QPaintEvent *)
{
    // Rows without a tap action paint nothing, and the card behind them shows through.
    if (!m_tap || !(underMouse() || hasFocus()))
        return;
    // A light tint of the text colour under the pointer or the keyboard focus.
    QColor tint = CurrentTheme::get().palette.textPrimary;
    // Focus wins over hover: 10% alpha with focus, 5% for hover alone.
    tint.setAlphaF(hasFocus() ? 0.10 : 0.05);
    QPainter(this).fillRect(rect(), tint);
}

void ProfileActionTile::mouseReleaseEvent(QMouseEvent *event)
{
    // The tap fires only when the release is inside the row, so moving off the row before letting
    // go cancels the press.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
    QWidget::mouseReleaseEvent(event);
}

void ProfileActionTile::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // These keys are used up only when there is a tap action. Otherwise they reach QWidget,
        // which ignores them so that they go on to the parent.
        if (m_tap) {
            tap();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

ProfileTileDivider::ProfileTileDivider(QWidget *parent)
    : QWidget(parent)
{
    // One pixel high. paintEvent leaves 20 pixels blank at each side, the same inset as the rows'
    // contents.
    setFixedHeight(1);
}

void ProfileTileDivider::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect().adjusted(20, 0, -20, 0), CurrentTheme::get().palette.border);
}
