#include "core/scope/app_scope.h"

AppScope::AppScope(std::vector<ProviderOverride> overrides)
{
    for (auto &override : overrides)
        m_overrides.insert_or_assign(override.provider, std::move(override.create));
}

AppScope::~AppScope()
{
    for (auto it = m_creationOrder.rbegin(); it != m_creationOrder.rend(); ++it)
        m_entries.erase(it->provider);
}

void AppScope::discardAccountEntries()
{
    std::vector<std::shared_ptr<void>> discarded;
    for (auto it = m_creationOrder.rbegin(); it != m_creationOrder.rend(); ++it) {
        if (it->lifetime == EntryLifetime::Account)
            discarded.push_back(std::move(m_entries.extract(it->provider).mapped()));
    }
    std::erase_if(m_creationOrder, [](const Created &created) { return created.lifetime == EntryLifetime::Account; });
    // Newest first, as the destructor does: an entry may use older ones until it is gone.
    for (std::shared_ptr<void> &entry : discarded)
        entry.reset();
}

void *AppScope::entry(const void *provider, EntryLifetime lifetime, const Factory &defaultFactory)
{
    if (const auto found = m_entries.find(provider); found != m_entries.end())
        return found->second.get();

    const auto override = m_overrides.find(provider);
    // Creating an entry may read (and so create) the entries it depends on first.
    std::shared_ptr<void> created = override != m_overrides.end() ? override->second(*this) : defaultFactory(*this);
    void *raw = created.get();
    m_entries.emplace(provider, std::move(created));
    m_creationOrder.push_back({provider, lifetime});
    return raw;
}
