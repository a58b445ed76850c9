#include "core/network/json_body.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Qt's writer takes only whole objects and lists, so a value is written as the one item of a
// list and the brackets are cut off; it escapes keys and texts as JSON requires.
QByteArray written(const QJsonValue &value)
{
    const QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2);
}

} // namespace

JsonBody::Member::Member(const QString &key, const QJsonValue &value)
    : m_json(written(key) + ':' + written(value))
{
}

JsonBody::Member::Member(const QString &key, const JsonBody &value)
    : m_json(written(key) + ':' + value.toJson())
{
}

JsonBody::JsonBody(std::initializer_list<Member> members)
{
    for (const Member &member : members)
        append(member);
}

void JsonBody::append(const Member &member)
{
    m_members.append(member.m_json);
}

QByteArray JsonBody::toJson() const
{
    return '{' + m_members.join(',') + '}';
}
