#include "core/ui/secret_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

namespace {

// A registered Windows clipboard format, as Qt names it in MIME data.
QString windowsFormat(const char *name)
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QLatin1String(name));
}

QByteArray dword(quint32 value)
{
    const quint32 stored = qToLittleEndian(value);
    return {reinterpret_cast<const char *>(&stored), sizeof stored};
}

// Every platform's hints go along everywhere: each clipboard reads only the ones it knows.
QMimeData *secretMimeData(const QString &secret)
{
    auto *data = new QMimeData;
    data->setText(secret);
    // KDE's Klipper and the clipboard managers that follow it keep no history of this entry.
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    // Windows: clipboard monitors skip it (the data is not read, only the format's presence),
    // Win+V history does not keep it and it does not sync to the user's other devices.
    data->setData(windowsFormat("ExcludeClipboardContentFromMonitorProcessing"), dword(1));
    data->setData(windowsFormat("CanIncludeInClipboardHistory"), dword(0));
    data->setData(windowsFormat("CanUploadToCloudClipboard"), dword(0));
    return data;
}

} // namespace

const Provider<SecretClipboard> secretClipboardProvider("secretClipboardProvider",
                                                        [](AppScope &) { return std::make_unique<SecretClipboard>(); });

SecretClipboard::SecretClipboard(std::chrono::milliseconds lifetime, QObject *parent)
    : QObject(parent)
{
    m_expiry.setSingleShot(true);
    m_expiry.setInterval(lifetime);
    connect(&m_expiry, &QTimer::timeout, this, [this] {
        removeIfStillThere();
        emit expired();
    });
}

SecretClipboard::~SecretClipboard()
{
    removeIfStillThere();
}

void SecretClipboard::copy(const QString &secret)
{
    m_secret = secret;
    QGuiApplication::clipboard()->setMimeData(secretMimeData(secret));
    m_expiry.start();
}

void SecretClipboard::removeIfStillThere()
{
    if (m_secret.isNull())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->text() == m_secret)
        clipboard->clear();
    m_secret.clear();
}
