/*
 * Keeps a key-to-text map in one protected file. The first read, write or delete loads and
 * unprotects the whole file into m_entries, and later reads are answered from that copy. Each
 * change builds a new map, encodes it as compact JSON, protects it and writes it in one commit.
 * The cached map is replaced only after the file is written, so cache and file agree after a
 * failure.
 */
#include "core/storage/protected_file_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

ProtectedFileStore::ProtectedFileStore(QString filePath, std::shared_ptr<const DataProtector> protector)
    : m_filePath(std::move(filePath))
    , m_protector(std::move(protector))
{
}

QCoro::Task<std::optional<QString>> ProtectedFileStore::read(QString key)
{
    // May throw SecureStoreError from the first load; m_entries then stays absent, so the next
    // call tries to load again.
    const QMap<QString, QString> &current = entries();
    const auto found = current.constFind(key);
    co_return found == current.cend() ? std::nullopt : std::optional(*found);
}

QCoro::Task<> ProtectedFileStore::write(QString key, QString value)
{
    QMap<QString, QString> updated = entries();
    updated.insert(key, value);
    save(std::move(updated));
    co_return;
}

QCoro::Task<> ProtectedFileStore::remove(QString key)
{
    QMap<QString, QString> updated = entries();
    // Removing a key that is not there rewrites nothing.
    if (updated.remove(key) > 0)
        save(std::move(updated));
    co_return;
}

QByteArray ProtectedFileStore::encode(const QMap<QString, QString> &entries)
{
    QJsonObject object;
    // QMap iterates in key order, so the same entries give the same bytes; for example, a map
    // holding a → 1 encodes as {"a":"1"}.
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        object.insert(it.key(), it.value());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QMap<QString, QString>> ProtectedFileStore::decode(const QByteArray &plain)
{
    const QJsonDocument document = QJsonDocument::fromJson(plain);
    if (!document.isObject())
        return std::nullopt;
    QMap<QString, QString> entries;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        entries.insert(it.key(), it.value().toString());
    return entries;
}

const QMap<QString, QString> &ProtectedFileStore::entries()
{
    if (!m_entries)
        m_entries = load();
    return *m_entries;
}

QMap<QString, QString> ProtectedFileStore::load() const
{
    QFile file(m_filePath);
    // No file yet means an empty store, not an error.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw SecureStoreError("cannot open the store file");

    const std::optional<QByteArray> plain = m_protector->unprotect(file.readAll());
    file.close();
    // A failed unprotect and bytes that are not a JSON object both end up absent here.
    std::optional<QMap<QString, QString>> entries = plain ? decode(*plain) : std::nullopt;
    if (!entries) {
        // Nothing in it can be recovered; start afresh rather than fail forever.
        QFile::remove(m_filePath);
        throw SecureStoreError("the store file is unreadable and was deleted");
    }
    return *std::move(entries);
}

void ProtectedFileStore::save(QMap<QString, QString> entries)
{
    const std::optional<QByteArray> protectedBytes = m_protector->protect(encode(entries));
    if (!protectedBytes)
        throw SecureStoreError("cannot protect the store contents");

    // The parent folder may not exist yet on the first save.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(*protectedBytes) != protectedBytes->size() || !file.commit())
        throw SecureStoreError("cannot write the store file");
    // Only now: a failed write left the old file, which the kept entries still describe.
    m_entries = std::move(entries);
}
