#pragma once

#include "core/ui/modal_content.h"

class QLabel;
class QVBoxLayout;

// The frame of the two-factor dialogs: the title in the large title style above a body that
// changes with the dialog's state (loading, failed, the form, the recovery codes).
class TwoFactorDialogShell : public ModalContent
{
    Q_OBJECT

public:
    explicit TwoFactorDialogShell(const QString &title, QWidget *parent = nullptr);

    // Replaces the body shown before, which goes away.
    void setBody(QWidget *body);
    QWidget *body() const { return m_body; }

    // The explanation at the top of a body: small, muted, wrapped.
    static QLabel *infoLabel(const QString &name, const QString &text);

private:
    QLabel *m_title;
    QVBoxLayout *m_column;
    QWidget *m_body = nullptr;
};
