/*
 * Moves the setup dialog through its states in turn: a spinner with cancel while the setup starts,
 * an error banner with cancel if starting fails, then the QR code, secret key and code form, and
 * finally the recovery codes. The constructor starts load at once. load and enable are coroutines
 * that guard this with a QPointer, so a dialog closed during a call is left alone when the call
 * returns. Each state goes through setBody, which replaces the previous body and names the button
 * Esc presses.
 */
#include "features/profile/presentation/widgets/two_factor_setup_content.h"

#include "core/localization/app_localizations.h"
#include "core/network/api_exception.h"
#include "core/theme/current_theme.h"
#include "core/theme/theme_properties.h"
#include "core/ui/circular_progress.h"
#include "core/ui/code_field.h"
#include "core/ui/error_banner.h"
#include "core/ui/form_button.h"
#include "core/ui/qr_code_view.h"
#include "core/ui/secret_clipboard.h"
#include "features/profile/application/profile_controller.h"
#include "features/profile/presentation/widgets/secret_key_row.h"
#include "features/profile/presentation/widgets/two_factor_code_form.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int qrPadding = 12;
constexpr qreal qrCornerRadius = 12;
constexpr int spinnerDiameter = 32;
constexpr int spinnerSpace = 32;

// The QR code of the setup link or, for a link too long for any code, in its place and size
// what went wrong; the key below serves either way.
QWidget *qrCodeOrFailure(const QString &setupLink)
{
    const AppLocalizations &texts = AppLocalizations::of();
    auto code = std::make_unique<QrCodeView>();
    code->setText(setupLink);
    // A code with no modules means the link could not be encoded, so the failure label takes its
    // place.
    if (code->modules().size > 0) {
        code->setObjectName(QStringLiteral("twoFactorQrCode"));
        code->setAccessibleName(texts.t(u"twoFactor.qrCode"));
        // release hands the view to the caller. On the failure path the unique_ptr deletes the
        // unused view.
        return code.release();
    }
    auto *failure = new QLabel(texts.t(u"twoFactor.qrCodeError"));
    failure->setObjectName(QStringLiteral("twoFactorQrCodeError"));
    failure->setTextFormat(Qt::PlainText);
    failure->setWordWrap(true);
    failure->setAlignment(Qt::AlignCenter);
    // Fixed to the code's side length, so the box and the dialog keep one size either way.
    failure->setFixedSize(QrCodeView::sideLength, QrCodeView::sideLength);
    ThemeProperties::setThemeRole(failure, "qrText");
    return failure;
}

// The QR code on white in both themes, as phone cameras read dark modules on a light ground.
class QrBox : public QWidget
{
public:
    explicit QrBox(const QString &setupLink)
    {
        setObjectName(QStringLiteral("twoFactorQrBox"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(qrPadding, qrPadding, qrPadding, qrPadding);
        layout->addWidget(qrCodeOrFailure(setupLink));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(appColors().border, 1));
        painter.setBrush(CurrentTheme::get().qrBackground);
        // The half-pixel inset puts the 1-pixel border on whole pixels, so antialiasing draws it
        // sharp rather than smeared over two.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), qrCornerRadius, qrCornerRadius);
    }
};

QWidget *spinner()
{
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("twoFactorLoading"));
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, spinnerSpace, 0, spinnerSpace);
    layout->addWidget(new CircularProgress(spinnerDiameter, 3, appColors().primary), 0, Qt::AlignCenter);
    return holder;
}

} // namespace

TwoFactorSetupContent::TwoFactorSetupContent(AppScope &scope, QWidget *parent)
    : TwoFactorDialogShell(AppLocalizations::of().t(u"twoFactor.title"), Escape::Cancels, parent)
    , m_scope(scope)
{
    setObjectName(QStringLiteral("twoFactorSetupDialog"));
    // A body exists before the asynchronous start, so the spinner and cancel show at once. The
    // task load returns is let go, and the coroutine runs on and replaces the body when the
    // service answers.
    showWithCancel(spinner());
    load();
}

QCoro::Task<> TwoFactorSetupContent::load()
{
    const QPointer<TwoFactorSetupContent> self(this);
    // Read before any await; it is the text userMessage falls back on.
    const QString fallback = AppLocalizations::of().t(u"twoFactor.setupStartError");
    QString failure;
    try {
        QCoro::Task<TwoFactorSetup> beginning = m_scope.read(profileControllerProvider).beginTwoFactorSetup();
        const TwoFactorSetup setup = co_await beginning;
        if (self)
            showForm(setup);
        // Returns so that the success path never reaches the banner below.
        co_return;
    } catch (...) {
        // Every exception is caught, so a failed start always ends in the banner state rather than
        // leaving the spinner up.
        failure = userMessage(std::current_exception(), fallback);
    }
    // The dialog may have been closed while the call was pending.
    if (!self)
        co_return;
    auto *banner = new ErrorBanner;
    banner->setObjectName(QStringLiteral("twoFactorError"));
    // A refusal without words still says that starting failed.
    banner->setMessage(failure.isEmpty() ? AppLocalizations::of().t(u"twoFactor.unknownError") : failure);
    // Still with cancel, so the user can leave a failed start.
    showWithCancel(banner);
}

QCoro::Task<> TwoFactorSetupContent::enable(QString code)
{
    const QPointer<TwoFactorSetupContent> self(this);
    QCoro::Task<QStringList> enabling = m_scope.read(profileControllerProvider).enableTwoFactor(std::move(code));
    // A failure of enableTwoFactor leaves through the returned task and the form stays in place.
    const QStringList recoveryCodes = co_await enabling;
    // From here the feature is on, and only the codes' done button closes the dialog.
    if (self)
        showRecoveryCodes(m_scope.read(secretClipboardProvider), recoveryCodes);
}

void TwoFactorSetupContent::showWithCancel(QWidget *state)
{
    auto *cancel = new FormButton(QStringLiteral("twoFactorCancelButton"), FormButton::Look::Text);
    cancel->setLabel(AppLocalizations::of().t(u"common.cancel"));
    // The same cancel serves the loading and the failed state, and gives false in both.
    connect(cancel, &QPushButton::clicked, this, [this] { finish(false); });
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(state);
    column->addWidget(cancel);
    setBody(body, cancel);
    // Focus on cancel so the keyboard reaches it at once.
    cancel->setFocus();
}

void TwoFactorSetupContent::showForm(const TwoFactorSetup &setup)
{
    const AppLocalizations &texts = AppLocalizations::of();
    // Only a current code from the app turns the feature on, so the field is sized for a one-time
    // code.
    auto *form = new TwoFactorCodeForm(QStringLiteral("twoFactorEnableButton"), texts.t(u"twoFactor.enable"),
                                       texts.t(u"twoFactor.verifyError"), CodeField::oneTimeCodeLength,
                                       [this](QString code) { return enable(std::move(code)); });
    // There is no succeeded connection: enable itself swaps in the recovery codes.
    connect(form, &TwoFactorCodeForm::cancelled, this, [this] { finish(false); });

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("twoFactorSetupForm"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // Zero spacing with explicit gaps below, because the gaps differ: 16 above the QR box, 12 to
    // the key row and 20 to the form.
    column->setSpacing(0);
    column->addWidget(infoLabel(QStringLiteral("twoFactorSetupInfo"), texts.t(u"twoFactor.setupInfo")));
    column->addSpacing(16);
    // AlignHCenter keeps the box at its own width in the middle instead of stretched across the
    // column.
    column->addWidget(new QrBox(setup.otpauthUri()), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(new SecretKeyRow(m_scope.read(secretClipboardProvider), setup.secret(), setup.otpauthUri()));
    column->addSpacing(20);
    column->addWidget(form);
    setBody(body, form->cancelButton());
    // Focus goes to the code field after setBody has put the form in place.
    form->focusCode();
}
