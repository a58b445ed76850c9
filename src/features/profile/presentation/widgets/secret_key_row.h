#pragma once

#include <QString>
#include <QWidget>

class SecretClipboard;

// The two-factor secret for typing into an authenticator app by hand, in one row: the caption,
// the key (selectable, in a monospaced font, broken anywhere to fit) and a button that copies
// it. Screen readers hear the key as text named by the caption. Under the row, a button copies
// the whole otpauth:// setup link, for an authenticator app on this computer. Both go on the
// clipboard as secrets.
class SecretKeyRow : public QWidget
{
    Q_OBJECT

public:
    SecretKeyRow(SecretClipboard &clipboard, const QString &secret, const QString &setupLink,
                 QWidget *parent = nullptr);
};
