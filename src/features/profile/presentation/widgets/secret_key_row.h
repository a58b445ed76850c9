#pragma once

#include <QString>
#include <QWidget>

class SecretClipboard;

// The two-factor secret, under its caption, for typing into an authenticator app by hand: selectable, in a
// monospaced font, with a button that copies it and one that copies the whole otpauth:// setup
// link, for an authenticator app on this computer. Both go on the clipboard as secrets.
class SecretKeyRow : public QWidget
{
    Q_OBJECT

public:
    SecretKeyRow(SecretClipboard &clipboard, const QString &secret, const QString &setupLink, QWidget *parent = nullptr);
};
