#pragma once

#include "core/storage/secure_store.h"

#include <QMap>
#include <QStringList>

// A secure store kept in memory that can be told to fail reads, writes or deletes.
class InMemorySecureStore : public SecureStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    QMap<QString, QString> entries;
    bool failReads = false;
    bool failWrites = false;
    // Keys whose delete fails; "*" makes every delete fail.
    QStringList failingDeletes;
    // Every delete asked for, in order, also the failing ones.
    QStringList deleteLog;
};
