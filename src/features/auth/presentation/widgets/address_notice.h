#pragma once

#include "core/ui/icons.h"

#include <QFrame>

class QLabel;

// A tinted box with an envelope and an e-mail address: where a message went, or is to be
// confirmed.
class AddressNotice : public QFrame
{
    Q_OBJECT

public:
    AddressNotice(Icon envelope, QWidget *parent = nullptr);

    void setAddress(const QString &address);
    QString address() const;

private:
    QLabel *m_address;
};
