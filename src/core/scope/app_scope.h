#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

class AppScope;

// Thrown when an entry that has no default is read from a scope that was not given a value for it.
class NotImplementedError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// How long an entry lives: as long as the scope, or only while one account is signed in.
enum class EntryLifetime { Scope, Account };

// A replacement for one entry, given to the AppScope constructor.
struct ProviderOverride
{
    const void *provider;
    std::function<std::shared_ptr<void>(AppScope &)> create;
};

// A registry entry: a global constant naming how one long-lived object is made.
// The constant's address is its identity inside a scope.
template<typename T>
class Provider
{
public:
    using Create = std::function<std::unique_ptr<T>(AppScope &)>;

    // An entry that holds one account's data lives for EntryLifetime::Account.
    Provider(const char *name, Create create, EntryLifetime lifetime = EntryLifetime::Scope)
        : m_name(name)
        , m_create(std::move(create))
        , m_lifetime(lifetime)
    {
    }
    Provider(const Provider &) = delete;
    Provider &operator=(const Provider &) = delete;

    const char *name() const { return m_name; }
    EntryLifetime lifetime() const { return m_lifetime; }
    std::unique_ptr<T> create(AppScope &scope) const { return m_create(scope); }

    ProviderOverride overrideWith(Create create) const
    {
        return {this, [create = std::move(create)](AppScope &scope) -> std::shared_ptr<void> {
                    return std::shared_ptr<T>(create(scope));
                }};
    }

    ProviderOverride overrideWithValue(T value) const
    {
        return {this,
                [value = std::move(value)](AppScope &) -> std::shared_ptr<void> { return std::make_shared<T>(value); }};
    }

private:
    const char *m_name;
    Create m_create;
    EntryLifetime m_lifetime;
};

// Owns every long-lived object of the application. An entry is created on first read and
// lives as long as the scope; entries are destroyed in reverse order of creation, so an
// entry never outlives what it was built from.
class AppScope
{
public:
    explicit AppScope(std::vector<ProviderOverride> overrides = {});
    ~AppScope();

    AppScope(const AppScope &) = delete;
    AppScope &operator=(const AppScope &) = delete;

    template<typename T>
    T &read(const Provider<T> &provider)
    {
        return *static_cast<T *>(
            entry(&provider, provider.lifetime(), [&provider](AppScope &scope) -> std::shared_ptr<void> {
                return std::shared_ptr<T>(provider.create(scope));
            }));
    }

    // Destroys the entries of EntryLifetime::Account, newest first; the next read of one
    // creates it afresh. Whoever still holds a reference to one must be gone by then.
    void discardAccountEntries();

private:
    using Factory = std::function<std::shared_ptr<void>(AppScope &)>;

    struct Created
    {
        const void *provider;
        EntryLifetime lifetime;
    };

    void *entry(const void *provider, EntryLifetime lifetime, const Factory &defaultFactory);

    std::unordered_map<const void *, Factory> m_overrides;
    std::unordered_map<const void *, std::shared_ptr<void>> m_entries;
    std::vector<Created> m_creationOrder;
};
