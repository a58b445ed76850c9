/*
 * Frames every auth screen: a scroll area holds a page that centres a column of at most 420 wide,
 * with the brand mark, title and subtitle, then each screen's body added through setBody. A back
 * button floats at the top left, pops the router, and is shown only while the router can pop.
 * Subclasses set title, subtitle and body in their constructors and override retranslate, calling
 * this one first.
 */
#include "features/auth/presentation/widgets/auth_shell.h"

#include "core/localization/app_localizations.h"
#include "core/router/app_router.h"
#include "core/theme/theme_properties.h"
#include "core/ui/icons.h"
#include "core/ui/scroll_area_name.h"
#include "features/auth/presentation/widgets/brand_mark.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int maximumContentWidth = 420;
constexpr int horizontalMargin = 24;
constexpr int verticalMargin = 40;
constexpr int brandGap = 32;
constexpr int titleGap = 8;
constexpr int bodyGap = 32;
constexpr int backButtonInset = 8;
constexpr int backIconSize = 24;

// A label that wraps and takes its font from the given text style.
QLabel *wrappingLabel(TextStyle style, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    ThemeProperties::setTextStyle(label, style);
    return label;
}

} // namespace

AuthShell::AuthShell(AppScope &scope, QWidget *parent)
    : TranslatedWidget(parent)
    , m_router(scope.read(routerProvider))
    , m_back(new QToolButton(this))
    , m_title(wrappingLabel(TextStyle::DisplaySmall, this))
    , m_subtitle(wrappingLabel(TextStyle::BodyLarge, this))
    , m_column(new QVBoxLayout)
    , m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("authShell"));
    m_title->setObjectName(QStringLiteral("title"));
    m_subtitle->setObjectName(QStringLiteral("subtitle"));
    ThemeProperties::setThemeRole(m_subtitle, "muted");

    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(new BrandMark(this));
    m_column->addSpacing(brandGap);
    m_column->addWidget(m_title);
    m_column->addSpacing(titleGap);
    m_column->addWidget(m_subtitle);
    // setBody appends below this gap, so a body must be added after the title block and shows
    // under the subtitle.
    m_column->addSpacing(bodyGap);

    auto *column = new QWidget;
    // m_column was made without a parent; setLayout gives it to this column widget.
    column->setLayout(m_column);
    column->setMaximumWidth(maximumContentWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    // The column takes the width up to its maximum; the spacers on both sides centre it.
    auto *centred = new QHBoxLayout;
    centred->addStretch(0);
    centred->addWidget(column, 1);
    centred->addStretch(0);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("authPage"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(horizontalMargin, verticalMargin, horizontalMargin, verticalMargin);
    // The stretches above and below centre the content vertically while it is shorter than the
    // viewport; taller content scrolls.
    pageLayout->addStretch();
    pageLayout->addLayout(centred);
    pageLayout->addStretch();

    m_scroll->setWidget(page);
    // The page follows the viewport's width and there is no horizontal scroll bar, so the labels
    // wrap rather than scroll sideways.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The fields are the tab stops; the page scrolls to the one that takes the focus.
    m_scroll->setFocusPolicy(Qt::NoFocus);

    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_scroll);

    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setIcon(Icons::icon(Icon::ArrowBack));
    m_back->setIconSize({backIconSize, backIconSize});
    m_back->setCursor(Qt::PointingHandCursor);
    // m_back is a child of this screen but in no layout, so it sits at a fixed spot over the
    // scroll area; raise keeps the later-made scroll area from covering it.
    m_back->move(backButtonInset, backButtonInset);
    m_back->raise();
    connect(m_back, &QToolButton::clicked, &m_router, &AppRouter::pop);
    connect(&m_router, &AppRouter::stackChanged, this, &AuthShell::showBackWhenPossible);
    // stackChanged only reports later changes, so the router's present state is applied here.
    showBackWhenPossible();
    // Inside this constructor only AuthShell's own retranslate runs, so each subclass calls
    // retranslate again at the end of its own constructor.
    retranslate();
}

void AuthShell::setTitle(const QString &title)
{
    m_title->setText(title);
    // The scroll area is named after the title as well, so the name changes with each setTitle.
    nameScrollArea(m_scroll, title);
}

void AuthShell::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
}

void AuthShell::setBody(QWidget *body)
{
    m_column->addWidget(body);
}

void AuthShell::retranslate()
{
    const QString back = AppLocalizations::of().t(u"common.back");
    m_back->setAccessibleName(back);
    m_back->setToolTip(back);
}

void AuthShell::showBackWhenPossible()
{
    // The button is in no layout, so it has to size itself again.
    m_back->setVisible(m_router.canPop());
    m_back->adjustSize();
}
