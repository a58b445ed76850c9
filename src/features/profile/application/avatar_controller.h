#pragma once

#include "core/scope/app_scope.h"
#include "core/scope/async_state.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Where a picked picture comes from. A desktop has only its files.
enum class ImageSource {
    Gallery,
};

// The avatar picture the user picked on this machine: the bytes of the image file, kept
// Base64-encoded in the secure store and never sent to the service. Read again from the store
// whenever the authentication state changes, so a sign-out (which deletes it) clears it.
class AvatarController : public QObject
{
    Q_OBJECT

public:
    using State = AsyncState<std::optional<QByteArray>>;
    // Lets the user choose one image file: its path, or none when cancelled.
    using ImagePicker = std::function<QCoro::Task<std::optional<QString>>(ImageSource)>;

    explicit AvatarController(AppScope &scope, ImagePicker picker = fileDialogPicker, QObject *parent = nullptr);

    // The largest picture file taken: the secure store keeps it Base64-encoded beside every
    // other entry and is not made for large blobs.
    static constexpr qint64 largestPictureBytes = 4 * 1024 * 1024;

    const State &state() const { return m_state; }

    // Stores the chosen file's bytes unchanged. Nothing changes when the user cancels; a file
    // that cannot be read, or is larger than largestPictureBytes, throws std::runtime_error
    // and leaves the state as it was. The file is read on a pool thread, so a slow disk
    // never holds up the window.
    QCoro::Task<> pick(ImageSource source);

    // A non-blocking file-open dialog for images over the active window.
    static QCoro::Task<std::optional<QString>> fileDialogPicker(ImageSource source);

signals:
    void stateChanged();

private:
    QCoro::Task<> rebuild();
    void setState(State state);

    AppScope &m_scope;
    ImagePicker m_picker;
    State m_state = State::loading();
    // Only the newest rebuild may set the state.
    quint64 m_rebuilds = 0;
};

extern const Provider<AvatarController> avatarControllerProvider;
