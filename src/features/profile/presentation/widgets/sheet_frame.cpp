/*
 * Lays out the frame shared by the profile's edit sheets in one column with zero spacing: a grab
 * bar, the heading, the error banner with a spacer under it, then whatever a subclass appends with
 * addToForm. An event filter on the banner sizes the spacer to the banner's visibility, so a
 * hidden banner leaves no gap. send runs a subclass's request through submitWhileBusy, with the
 * button's busy switch and this banner, and calls finish(true) once it succeeds. retranslate,
 * which subclasses provide, runs again on each LanguageChange.
 */
#include "features/profile/presentation/widgets/sheet_frame.h"

#include "core/theme/current_theme.h"
#include "core/theme/theme_properties.h"
#include "core/ui/error_banner.h"
#include "core/ui/loading_button.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr int sideInset = 24;
constexpr int topInset = 16;
constexpr int bottomInset = 24;
constexpr int headingGap = 20;
constexpr int bannerGap = 16;

// The handle that tells a sheet can be dragged down; the panel beneath does the dragging.
class GrabBar : public QWidget
{
public:
    GrabBar() { setFixedSize(40, 4); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is read on each paint, from the palette in force at that moment.
        painter.setBrush(appColors().border);
        painter.drawRoundedRect(rect(), 2, 2);
    }
};

} // namespace

SheetFrame::SheetFrame(const QString &name, QWidget *parent)
    : ModalContent(parent)
    , m_column(new QVBoxLayout(this))
    , m_heading(new QLabel)
    , m_banner(new ErrorBanner)
    , m_bannerGap(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
{
    setObjectName(name);
    m_heading->setObjectName(name + QStringLiteral("Title"));
    // As plain text, a heading containing markup characters is shown literally.
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setWordWrap(true);
    ThemeProperties::setTextStyle(m_heading, TextStyle::TitleLarge);
    // The gap under the banner goes and comes with it.
    m_banner->installEventFilter(this);

    m_column->setContentsMargins(sideInset, topInset, sideInset, bottomInset);
    m_column->setSpacing(0);
    m_column->addWidget(new GrabBar, 0, Qt::AlignHCenter);
    m_column->addSpacing(headingGap);
    m_column->addWidget(m_heading);
    m_column->addSpacing(headingGap);
    m_column->addWidget(m_banner);
    // The spacer sits last, so every part added later by addToForm falls below the banner and its
    // gap.
    m_column->addSpacerItem(m_bannerGap);
}

void SheetFrame::setHeading(const QString &heading)
{
    m_heading->setText(heading);
    setTitle(heading);
}

void SheetFrame::addToForm(QWidget *part, int gap)
{
    // The column has no spacing of its own, so a gap of 0 puts the part directly under the item
    // before it.
    m_column->addSpacing(gap);
    m_column->addWidget(part);
}

QCoro::Task<> SheetFrame::send(LoadingButton *button, QWidget *fieldToFix, QString fallback, SubmitOperation operation,
                               RequestFields fields)
{
    QCoro::Task<bool> submission = submitWhileBusy(this, button->busySwitch(), m_banner, fieldToFix,
                                                   std::move(fallback), std::move(operation), std::move(fields));
    // True only while this sheet still exists; finish() ignores a sheet already dismissed.
    if (co_await submission)
        finish(true);
}

void SheetFrame::changeEvent(QEvent *event)
{
    ModalContent::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

bool SheetFrame::eventFilter(QObject *watched, QEvent *event)
{
    // ShowToParent and HideToParent follow the banner's own show and hide, not the whole sheet's,
    // so the gap tracks the banner alone.
    if (watched == m_banner && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        m_bannerGap->changeSize(0, event->type() == QEvent::ShowToParent ? bannerGap : 0, QSizePolicy::Minimum,
                                QSizePolicy::Fixed);
        // The layout is invalidated because resizing a spacer item does not by itself make the
        // layout recompute.
        m_column->invalidate();
    }
    // The event is never consumed here, so the banner still handles it.
    return ModalContent::eventFilter(watched, event);
}
