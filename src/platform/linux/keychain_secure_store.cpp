#include "platform/linux/keychain_secure_store.h"

#include <QCoroSignal>
#include <QScopedPointer>

#include <qt6keychain/keychain.h>

namespace {

template<typename Job>
using JobPointer = QScopedPointer<Job, QScopedPointerDeleteLater>;

template<typename Job>
Job *createJob(const QString &service, const QString &key)
{
    auto *job = new Job(service);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

QCoro::Task<> run(QKeychain::Job *job)
{
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}

[[noreturn]] void fail(const QKeychain::Job &job)
{
    throw SecureStoreError(job.errorString().toStdString());
}

QCoro::Task<std::optional<QString>> readFromService(QString service, QString key)
{
    const JobPointer<QKeychain::ReadPasswordJob> job(createJob<QKeychain::ReadPasswordJob>(service, key));
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail(*job);
    co_return job->textData();
}

} // namespace

// The answer to one prefetched read, once it has come.
class PrefetchedKeychainRead : public QObject
{
    Q_OBJECT

public:
    bool done = false;
    bool failed = false;
    std::optional<QString> value;

    // Keeps only what it needs, so the store may go away while it runs.
    static QCoro::Task<> fill(std::shared_ptr<PrefetchedKeychainRead> slot, QString service, QString key)
    {
        try {
            slot->value = co_await readFromService(std::move(service), std::move(key));
        } catch (const SecureStoreError &) {
            slot->failed = true;
        }
        slot->done = true;
        emit slot->finished();
    }

signals:
    void finished();
};

KeychainSecureStore::KeychainSecureStore(QString service)
    : m_service(std::move(service))
{
}

void KeychainSecureStore::prefetch(const QList<QString> &keys)
{
    for (const QString &key : keys) {
        if (m_prefetched.contains(key))
            continue;
        auto slot = std::make_shared<PrefetchedKeychainRead>();
        m_prefetched.insert(key, slot);
        // Runs on by itself once the task is let go; the slot holds its answer.
        const QCoro::Task<> reading = PrefetchedKeychainRead::fill(slot, m_service, key);
    }
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    if (const std::shared_ptr<PrefetchedKeychainRead> slot = m_prefetched.value(key)) {
        if (!slot->done)
            co_await qCoro(slot.get(), &PrefetchedKeychainRead::finished);
        // A write or delete while it was awaited has made the answer old.
        if (m_prefetched.value(key) == slot && !slot->failed) {
            // A value is taken once; an absence is kept, so that a delete can be skipped.
            if (slot->value)
                m_prefetched.remove(key);
            co_return slot->value;
        }
    }
    co_return co_await readFromService(m_service, std::move(key));
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    m_prefetched.remove(key);
    const JobPointer<QKeychain::WritePasswordJob> job(createJob<QKeychain::WritePasswordJob>(m_service, key));
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        fail(*job);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    const std::shared_ptr<PrefetchedKeychainRead> slot = m_prefetched.take(key);
    if (slot && slot->done && !slot->failed && !slot->value)
        co_return;
    const JobPointer<QKeychain::DeletePasswordJob> job(createJob<QKeychain::DeletePasswordJob>(m_service, key));
    co_await run(job.get());
    // Deleting what is not there leaves the store as asked.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail(*job);
}

#include "keychain_secure_store.moc"
