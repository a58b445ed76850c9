#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <initializer_list>

// A JSON object to send, written with its members in the order they were given. The service
// reads request members in a fixed order, and QJsonObject always writes its keys sorted.
class JsonBody
{
public:
    // One member, written as JSON when it is made.
    class Member
    {
    public:
        Member(const QString &key, const QJsonValue &value);
        // A nested object keeps its own order too.
        Member(const QString &key, const JsonBody &value);

    private:
        friend class JsonBody;
        QByteArray m_json;
    };

    JsonBody() = default;
    JsonBody(std::initializer_list<Member> members);

    void append(const Member &member);

    // Compact JSON, members in the order given.
    QByteArray toJson() const;

private:
    QList<QByteArray> m_members;
};
