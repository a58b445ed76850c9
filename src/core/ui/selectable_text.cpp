#include "core/ui/selectable_text.h"

#include "core/theme/theme_properties.h"

#include <QTextDocument>

#include <cmath>
#include <memory>

namespace {

constexpr int narrowestCharacters = 8;

} // namespace

SelectableText::SelectableText(const QString &text, QWidget *parent)
    : QTextEdit(parent)
{
    setPlainText(text);
    setReadOnly(true);
    // As a selectable label: a click gives it the focus, so that Ctrl+C copies; Tab passes by.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::ClickFocus);
    setWordWrapMode(QTextOption::WrapAnywhere);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    // The theme draws text edits as boxed fields; this is text on the page.
    ThemeProperties::setThemeRole(this, "pageText");
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int SelectableText::heightForWidth(int width) const
{
    // Laid out in a copy: the document on show keeps the width it is shown at.
    const std::unique_ptr<QTextDocument> laidOut(document()->clone());
    const int frame = 2 * frameWidth();
    laidOut->setTextWidth(width - frame);
    return int(std::ceil(laidOut->size().height())) + frame;
}

QSize SelectableText::sizeHint() const
{
    const int width = minimumSizeHint().width();
    return {width, heightForWidth(width)};
}

// As a wrapped label's: a few characters wide and one line high; the layout asks
// heightForWidth() for the height at the width it gives.
QSize SelectableText::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    return {fontMetrics().averageCharWidth() * narrowestCharacters + frame, fontMetrics().lineSpacing() + frame};
}
