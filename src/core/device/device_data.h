#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// What the account service is told about this machine and app, keyed by "platform",
// "model", "os_version", "app_version" and "device_id". Keeps its keys in the order they
// were added. Empty after a failed start-up.
class DeviceData
{
public:
    using Entry = std::pair<QString, QString>;

    DeviceData() = default;
    DeviceData(std::initializer_list<Entry> entries)
        : m_entries(entries)
    {
    }

    std::optional<QString> value(QStringView key) const
    {
        for (const auto &[entryKey, entryValue] : m_entries) {
            if (entryKey == key)
                return entryValue;
        }
        return std::nullopt;
    }

    const QList<Entry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    friend bool operator==(const DeviceData &, const DeviceData &) = default;

private:
    QList<Entry> m_entries;
};
