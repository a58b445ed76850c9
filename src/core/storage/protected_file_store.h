#pragma once

#include "core/storage/data_protector.h"
#include "core/storage/secure_store.h"

#include <QMap>
#include <QString>

#include <memory>
#include <optional>

// A secure store kept in one file: the UTF-8 JSON text of an object mapping every key to its
// text value, protected as a whole. A file that cannot be unprotected, or that does not hold a
// JSON object, is deleted and the read fails.
//
// One process owns the file: it is unprotected once, on first use, and its entries are kept in
// memory, so reads cost no protector call. Each write and delete rewrites the whole file at once,
// atomically (a temporary file renamed over it), so a failed write leaves the old file as it was.
class ProtectedFileStore : public SecureStore
{
public:
    ProtectedFileStore(QString filePath, std::shared_ptr<const DataProtector> protector);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // The plain layout of the file, before protection.
    static QByteArray encode(const QMap<QString, QString> &entries);
    static std::optional<QMap<QString, QString>> decode(const QByteArray &plain);

private:
    const QMap<QString, QString> &entries();
    QMap<QString, QString> load() const;
    void save(QMap<QString, QString> entries);

    QString m_filePath;
    std::shared_ptr<const DataProtector> m_protector;
    // What the file holds; absent until it is first read.
    std::optional<QMap<QString, QString>> m_entries;
};
