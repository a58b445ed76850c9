#include "features/profile/application/avatar_controller.h"

#include "core/storage/token_storage.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/data/auth_repository.h"

#include <QApplication>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QFile>
#include <QFileDialog>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <stdexcept>

namespace {

// The picked file's bytes, or why there are none.
struct PictureFile
{
    QByteArray bytes;
    QString failure;
};

PictureFile readPictureFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    // One byte past the limit tells a file that is too large, also one that grew after it was
    // picked or a device that never ends.
    const QByteArray bytes = file.read(AvatarController::largestPictureBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, file.errorString()};
    if (bytes.size() > AvatarController::largestPictureBytes)
        return {{}, QStringLiteral("larger than %1 bytes").arg(AvatarController::largestPictureBytes)};
    return {bytes, {}};
}

QFuture<PictureFile> readPictureFileInBackground(const QString &path)
{
    auto promise = std::make_shared<QPromise<PictureFile>>();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path] {
        promise->addResult(readPictureFile(path));
        promise->finish();
    });
    return promise->future();
}

} // namespace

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
    const std::optional<QString> path = co_await m_picker(source);
    if (!path || !self)
        co_return;

    const PictureFile file = co_await readPictureFileInBackground(*path);
    if (!file.failure.isEmpty())
        throw std::runtime_error("cannot read " + path->toStdString() + ": " + file.failure.toStdString());
    if (!self)
        co_return;
    const QByteArray &bytes = file.bytes;

    co_await m_scope.read(tokenStorageProvider).saveAvatar(QString::fromLatin1(bytes.toBase64()));
    if (self)
        setState(State::data(bytes));
}

QCoro::Task<std::optional<QString>> AvatarController::fileDialogPicker(ImageSource)
{
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setMimeTypeFilters({QStringLiteral("image/png"), QStringLiteral("image/jpeg"), QStringLiteral("image/gif"),
                                QStringLiteral("image/webp"), QStringLiteral("image/bmp"),
                                QStringLiteral("application/octet-stream")});
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().constFirst();
}

QCoro::Task<> AvatarController::rebuild()
{
    QPointer<AvatarController> self(this);
    const quint64 rebuild = ++m_rebuilds;
    setState(m_state.reloading());

    const std::optional<QString> stored = co_await m_scope.read(tokenStorageProvider).readAvatar();
    if (!self || rebuild != m_rebuilds)
        co_return;

    std::optional<QByteArray> picture;
    if (stored && !stored->isEmpty()) {
        const auto decoded = QByteArray::fromBase64Encoding(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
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
