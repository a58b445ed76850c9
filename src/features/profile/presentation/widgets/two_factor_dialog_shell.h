#pragma once

#include "core/ui/modal_content.h"

#include <QStringList>

class QAbstractButton;
class QLabel;
class QVBoxLayout;
class SecretClipboard;

// The frame of the two-factor dialogs: the title in the large title style above a body that
// changes with the dialog's state (loading, failed, the form, the recovery codes).
class TwoFactorDialogShell : public ModalContent
{
    Q_OBJECT

public:
    // What Esc does: what the host makes of it, or, for a dialog that must not lose what it
    // shows by accident, what the body's cancel button does where one can be pressed, and
    // otherwise nothing.
    enum class Escape { Dismisses, Cancels };

    explicit TwoFactorDialogShell(const QString &title, Escape escape = Escape::Dismisses, QWidget *parent = nullptr);

    // Replaces the body shown before, which goes away. cancel, when the body has one, is the
    // button Esc presses in a dialog whose Esc cancels.
    void setBody(QWidget *body, QAbstractButton *cancel = nullptr);
    QWidget *body() const { return m_body; }

    // The recovery codes as the dialog's last state, under their own title: only their done
    // button closes the dialog, with true.
    void showRecoveryCodes(SecretClipboard &clipboard, const QStringList &codes);

    // The explanation at the top of a body: small, muted, wrapped.
    static QLabel *infoLabel(const QString &name, const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_title;
    QVBoxLayout *m_column;
    QWidget *m_body = nullptr;
    QAbstractButton *m_cancel = nullptr;
    Escape m_escape;
};
