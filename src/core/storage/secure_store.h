#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// A failure of the platform's secure key-value store.
class SecureStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The platform's secure key-value store: texts under keys, protected for the current user.
// Every operation may fail with SecureStoreError.
class SecureStore
{
public:
    virtual ~SecureStore() = default;

    // Absent when nothing is stored under the key.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;

    // Starts reading these keys together, for the reads and deletes that follow soon; a store
    // that reads every key at once anyway does nothing. Never fails: a failed read is tried
    // again when it is asked for.
    virtual void prefetch(const QList<QString> &keys) { Q_UNUSED(keys); }
};
