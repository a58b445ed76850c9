/*
 * Holds the locally picked avatar picture and keeps it in step with the secure store. Every
 * authentication state change reads the store again, and a pick decodes the chosen file, stores it
 * Base64-encoded and only then publishes it. After each wait, a guarded pointer checks that the
 * controller still exists before it touches its state.
 */
#include "features/profile/application/avatar_controller.h"

#include "core/storage/token_storage.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/data/auth_repository.h"
#include "features/profile/application/avatar_image.h"

#include <QApplication>
#include <QCoroSignal>
#include <QFileDialog>
#include <QPointer>

const Provider<AvatarController> avatarControllerProvider(
    "avatarControllerProvider", [](AppScope &scope) { return std::make_unique<AvatarController>(scope); },
    EntryLifetime::Account);

AvatarController::AvatarController(AppScope &scope, ImagePicker picker, QObject *parent)
    : QObject(parent)
    , m_scope(scope)
    , m_picker(std::move(picker))
{
    connect(&scope.read(authControllerProvider), &AuthController::stateChanged, this, [this] { rebuild(); });
    rebuild();
}

QCoro::Task<> AvatarController::pick(ImageSource source)
{
    QPointer<AvatarController> self(this);
    // A cancelled choice changes nothing.
    const std::optional<QString> path = co_await m_picker(source);
    if (!path || !self)
        co_return;

    // Decode errors propagate out of pick before anything is stored, so the state stays as it was.
    const QByteArray picture = co_await AvatarImage::decodeInBackground(*path);
    if (!self)
        co_return;
    // The picture is saved before the state changes, so a save that throws leaves the state as it
    // was.
    co_await m_scope.read(tokenStorageProvider).saveAvatar(QString::fromLatin1(picture.toBase64()));
    if (self)
        setState(State::data(picture));
}

QCoro::Task<std::optional<QString>> AvatarController::fileDialogPicker(ImageSource)
{
    // Guarded because WA_DeleteOnClose lets the dialog delete itself once it closes.
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setMimeTypeFilters({QStringLiteral("image/png"), QStringLiteral("image/jpeg"), QStringLiteral("image/gif"),
                                QStringLiteral("image/webp"), QStringLiteral("image/bmp"),
                                QStringLiteral("application/octet-stream")});
    dialog->open();
    // open() does not block; the coroutine resumes on the finished signal with the dialog's result
    // code.
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().constFirst();
}

QCoro::Task<> AvatarController::rebuild()
{
    QPointer<AvatarController> self(this);
    // Numbered so that when authentication changes come in quick succession, only the last read of
    // the store sets the state.
    const quint64 rebuild = ++m_rebuilds;
    setState(m_state.reloading());

    const std::optional<QString> stored = co_await m_scope.read(tokenStorageProvider).readAvatar();
    if (!self || rebuild != m_rebuilds)
        co_return;

    std::optional<QByteArray> picture;
    // A missing, empty or malformed stored value all give a state with no picture rather than a
    // failure.
    if (stored && !stored->isEmpty()) {
        const auto decoded =
            QByteArray::fromBase64Encoding(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            picture = *decoded;
    }
    setState(State::data(picture));
}

void AvatarController::setState(State state)
{
    m_state = std::move(state);
    emit stateChanged();
}
