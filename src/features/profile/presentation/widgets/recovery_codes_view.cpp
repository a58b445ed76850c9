/*
 * Shows a list of recovery codes and the ways to keep them: copy all, save as a text file, print,
 * and done. The constructor builds the info text, a box in which CodeFlow wraps the codes into
 * centred lines, and the buttons. Copy goes through SecretClipboard with a transient message. Save
 * awaits the injected path chooser and then writes the file atomically. Print opens a print
 * dialog, and acceptance prints a copy of the codes. Done is passed on as the view's own done
 * signal, and focusFirstAction puts the focus on the copy button.
 */
#include "features/profile/presentation/widgets/recovery_codes_view.h"

#include "core/localization/app_localizations.h"
#include "core/theme/theme_properties.h"
#include "core/ui/form_button.h"
#include "core/ui/icons.h"
#include "core/ui/secret_clipboard.h"
#include "core/ui/transient_message_host.h"
#include "features/profile/presentation/widgets/two_factor_dialog_shell.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QFrame>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int boxPadding = 16;
constexpr int codeGap = 16;
constexpr int lineGap = 10;
constexpr int codePixelSize = 15;
constexpr int iconSize = 18;

// The codes as centred lines of words, each code a selectable label that screen readers read.
class CodeFlow : public QWidget
{
public:
    explicit CodeFlow(const QStringList &codes)
    {
        setObjectName(QStringLiteral("recoveryCodes"));
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(codePixelSize);
        mono.setWeight(QFont::DemiBold);
        for (const QString &code : codes) {
            auto *label = new QLabel(code, this);
            label->setObjectName(QStringLiteral("recoveryCode"));
            label->setTextFormat(Qt::PlainText);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setFont(mono);
            m_labels.append(label);
        }
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // With height-for-width on, the layout asks how tall the codes are at the width it offers.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width, false); }
    // The width is taken as it stands; the height always comes from heightForWidth.
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

protected:
    // Labels are placed only on resize, by the same pass that measures, so placement and measured
    // height agree.
    void resizeEvent(QResizeEvent *) override { arrange(width(), true); }

private:
    // Fills lines from the left, centres each, and gives the height they take.
    int arrange(int width, bool place) const
    {
        int top = 0;
        for (qsizetype first = 0; first < m_labels.size();) {
            qsizetype end = first;
            int lineWidth = 0;
            int lineHeight = 0;
            while (end < m_labels.size()) {
                const QSize size = m_labels.at(end)->sizeHint();
                const int widened = lineWidth + (end > first ? codeGap : 0) + size.width();
                // A line's first code is always taken, even when it is wider than width, so each
                // pass moves on. At width 300 with codes 120 wide: 120, then 120+16+120 = 256
                // fits, then 256+16+120 = 392 does not, so there are two codes per line.
                if (end > first && widened > width)
                    break;
                lineWidth = widened;
                lineHeight = std::max(lineHeight, size.height());
                ++end;
            }
            // With width 300 and a line of 256, left starts at 22; a line wider than width starts
            // at 0.
            int left = std::max(0, (width - lineWidth) / 2);
            for (qsizetype index = first; place && index < end; ++index) {
                QLabel *label = m_labels.at(index);
                label->setGeometry(QRect(QPoint(left, top), label->sizeHint()));
                left += label->sizeHint().width() + codeGap;
            }
            // lineGap goes only between lines, never after the last one, so one line of height h
            // measures h.
            top += lineHeight + (end < m_labels.size() ? lineGap : 0);
            first = end;
        }
        return top;
    }

    QList<QLabel *> m_labels;
};

QWidget *codesBox(const QStringList &codes)
{
    // Created without a parent; the column layout takes it over when it is added.
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("recoveryCodesBox"));
    ThemeProperties::setThemeRole(box, "inset");
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(boxPadding, boxPadding, boxPadding, boxPadding);
    layout->addWidget(new CodeFlow(codes));
    return box;
}

QPushButton *outlinedButton(const QString &name, const QString &label)
{
    auto *button = new QPushButton(label);
    button->setObjectName(name);
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    ThemeProperties::setButtonVariant(button, "outlined");
    return button;
}

// A page with the title and one code per line, in a monospaced font so that look-alike
// characters stay apart on paper.
void printCodes(const QString &title, const QStringList &codes, QPrinter *printer)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat heading;
    heading.setFontPointSize(16);
    heading.setFontWeight(QFont::DemiBold);
    cursor.insertText(title, heading);
    QTextCharFormat code;
    code.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    code.setFontPointSize(12);
    for (const QString &line : codes) {
        cursor.insertBlock();
        cursor.insertText(line, code);
    }
    document.print(printer);
}

} // namespace

RecoveryCodesView::RecoveryCodesView(SecretClipboard &clipboard, QStringList codes, SavePathChooser chooseSavePath,
                                     QWidget *parent)
    : QWidget(parent)
    , m_codes(std::move(codes))
    , m_chooseSavePath(std::move(chooseSavePath))
{
    setObjectName(QStringLiteral("recoveryCodesView"));
    const AppLocalizations &texts = AppLocalizations::of();

    m_copyAll = outlinedButton(QStringLiteral("copyRecoveryCodesButton"), texts.t(u"twoFactor.copyAll"));
    m_copyAll->setIcon(Icons::icon(Icon::Copy, &AppPalette::primary));
    m_copyAll->setIconSize(QSize(iconSize, iconSize));
    QPushButton *saveAs = outlinedButton(QStringLiteral("saveRecoveryCodesButton"), texts.t(u"twoFactor.saveAs"));
    QPushButton *print = outlinedButton(QStringLiteral("printRecoveryCodesButton"), texts.t(u"twoFactor.print"));
    auto *done = new FormButton(QStringLiteral("recoveryCodesDoneButton"), FormButton::Look::Filled);
    done->setLabel(texts.t(u"twoFactor.done"));

    const QString copied = texts.t(u"twoFactor.codesCopied");
    // The clipboard is captured by reference, so it must outlive this view.
    connect(m_copyAll, &QPushButton::clicked, this, [this, &clipboard, copied] {
        // One code per line with no trailing newline; the saved file, by contrast, ends every line
        // with one.
        clipboard.copy(m_codes.join(QLatin1Char('\n')));
        TransientMessageHost::of(this)->showReplacing(copied);
    });
    connect(saveAs, &QPushButton::clicked, this, [this] { save(); });
    connect(print, &QPushButton::clicked, this, &RecoveryCodesView::print);
    connect(done, &QPushButton::clicked, this, &RecoveryCodesView::done);

    auto *keep = new QHBoxLayout;
    keep->setSpacing(8);
    keep->addWidget(saveAs);
    keep->addWidget(print);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        TwoFactorDialogShell::infoLabel(QStringLiteral("recoveryCodesInfo"), texts.t(u"twoFactor.recoveryInfo")));
    column->addSpacing(16);
    column->addWidget(codesBox(m_codes));
    column->addSpacing(12);
    column->addWidget(m_copyAll);
    column->addSpacing(8);
    column->addLayout(keep);
    column->addSpacing(8);
    column->addWidget(done);
}

void RecoveryCodesView::focusFirstAction()
{
    m_copyAll->setFocus();
}

QCoro::Task<std::optional<QString>> RecoveryCodesView::fileDialogChooser(QWidget *parent, QString suggestedName)
{
    // Parented to the opener's window, or top-level when there is no opener.
    QPointer<QFileDialog> dialog = new QFileDialog(parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setMimeTypeFilters({QStringLiteral("text/plain")});
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->selectFile(suggestedName);
    dialog->open();
    // The dialog deletes itself on close, so the QPointer is checked after the wait rather than
    // trusted.
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().constFirst();
}

QCoro::Task<> RecoveryCodesView::save()
{
    const AppLocalizations &texts = AppLocalizations::of();
    const QString saved = texts.t(u"twoFactor.codesSaved");
    const QString failed = texts.t(u"twoFactor.saveError");
    // The chooser may wait on a dialog; the guard tells whether the view still exists when it
    // returns.
    const QPointer<RecoveryCodesView> self(this);
    QCoro::Task<std::optional<QString>> choosing = m_chooseSavePath(this, texts.t(u"twoFactor.codesFileName"));
    const std::optional<QString> path = co_await std::move(choosing);
    if (!self || !path)
        co_return;

    QByteArray lines;
    // Every code, the last one included, is written in UTF-8 followed by a newline.
    for (const QString &code : std::as_const(m_codes))
        lines += code.toUtf8() + '\n';
    // Written whole or not at all: a half-written file of codes would be kept as if complete.
    QSaveFile file(*path);
    // A failing step skips the rest: a failed open skips the write, a short write skips the
    // commit, and without a commit QSaveFile discards its temporary file and leaves any existing
    // file untouched.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(lines) == lines.size() && file.commit();
    TransientMessageHost::of(this)->showReplacing(written ? saved : failed);
}

void RecoveryCodesView::print()
{
    // Shared, so the printer lives as long as the connection that prints with it, not just for
    // this call.
    auto printer = std::make_shared<QPrinter>();
    auto *dialog = new QPrintDialog(printer.get(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this,
            [printer, title = AppLocalizations::of().t(u"twoFactor.recoveryTitle"), codes = m_codes] {
                printCodes(title, codes, printer.get());
            });
    // open() does not block: print returns at once, and the page is printed only when the dialog
    // is accepted.
    dialog->open();
}
