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

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    const JobPointer<QKeychain::ReadPasswordJob> job(createJob<QKeychain::ReadPasswordJob>(m_service, key));
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail(*job);
    co_return job->textData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    const JobPointer<QKeychain::WritePasswordJob> job(createJob<QKeychain::WritePasswordJob>(m_service, key));
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        fail(*job);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    const JobPointer<QKeychain::DeletePasswordJob> job(createJob<QKeychain::DeletePasswordJob>(m_service, key));
    co_await run(job.get());
    // Deleting what is not there leaves the store as asked.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail(*job);
}
