#pragma once

#include "core/scope/app_scope.h"
#include "core/scope/async_state.h"
#include "features/profile/application/avatar_image.h"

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

// The avatar picture the user picked on this machine: the bytes of an image file, kept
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

    const State &state() const { return m_state; }

    // Stores the chosen picture as AvatarImage keeps it: upright, small, PNG. Nothing changes
    // when the user cancels; a picture too large to take throws PictureTooLargeError, a file
    // that is no picture std::runtime_error, and the state stays as it was. The decode runs
    // on a pool thread, so a large picture or a slow disk never holds up the window.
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
