/*
 * Checks how ApiException turns a TransportError into what the user is told: a message, an
 * optional status code and an optional map of per-member messages, plus how userMessage words any
 * exception pointer. Each data slot fills a QTest table of transport kinds, replies and expected
 * values; the matching test body builds the exception with fromTransportError and compares its
 * accessors row by row. The Hungarian catalogue is put in force in initTestCase and again in
 * cleanup after every test, because speaksTheLanguageInForce switches language per row while the
 * other tables take their expected texts from ApiMessages under that catalogue.
 */
#include "core/network/api_exception.h"
#include "core/network/api_messages.h"
#include "core/network/format_error.h"
#include "test_scope.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using Kind = TransportError::Kind;
using FieldErrors = QMap<QString, QString>;

namespace {

// The message the reply gave for one member, as a form looks it up among the errors.
std::optional<QString> messageFor(const ApiException &exception, const QString &field)
{
    const std::optional<FieldErrors> &errors = exception.errors();
    // Gives nullopt both when the exception carries no map at all and when the map lacks the
    // member, so a caller cannot tell the two apart; a member that is present with an empty
    // message still yields an engaged optional.
    return errors && errors->contains(field) ? std::optional(errors->value(field)) : std::nullopt;
}

} // namespace

// Registering these types lets QTest::addColumn and QFETCH carry them through the data tables.
Q_DECLARE_METATYPE(TransportError::Kind)
Q_DECLARE_METATYPE(std::exception_ptr)

class TestApiException : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The data functions call ApiMessages while building rows, so the catalogue must be in
        // force before the first table is built.
        useCatalogue(QStringLiteral("hu"));
    }

    void mapsTransportFailures_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<std::optional<ApiReply>>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::optional<int>>("statusCode");
        QTest::addColumn<std::optional<FieldErrors>>("errors");

        // statusCode and errors default to nullopt, so a row written without them asserts that the
        // exception reports neither.
        const auto row = [](const char *name, Kind kind, std::optional<ApiReply> reply, const QString &message,
                            std::optional<int> statusCode = std::nullopt, std::optional<FieldErrors> errors = std::nullopt) {
            QTest::newRow(name) << kind << reply << message << statusCode << errors;
        };
        // Every BadStatus row expects the reply's own status back as the status code; the reply's
        // second member is always left empty here.
        const auto badStatus = [&row](const char *name, int status, const QJsonValue &body, const QString &message,
                                      std::optional<FieldErrors> errors = std::nullopt) {
            row(name, Kind::BadStatus, ApiReply{status, {}, body}, message, status, std::move(errors));
        };
        // A validation item whose location ends at the member "email"; the list row below expects
        // it to give both a message line and a field entry.
        const QJsonObject problem{{"loc", QJsonArray{"body", "email"}}, {"msg", "value is not a valid email address"}};

        // Transport problems have fixed texts and no status, whatever the reply says.
        const ApiReply ignored{503, {}, QJsonObject{{"detail", "ignored"}}};
        row("connection time-out", Kind::ConnectionTimeout, ignored, ApiMessages::timeout());
        // Both time-out kinds share one text.
        row("receive time-out", Kind::ReceiveTimeout, std::nullopt, ApiMessages::timeout());
        row("rejected certificate", Kind::BadCertificate, std::nullopt, ApiMessages::badCertificate());
        row("cancelled", Kind::Cancelled, std::nullopt, ApiMessages::cancelled());
        row("connection failed", Kind::ConnectionFailed, std::nullopt, ApiMessages::connectionFailed());
        row("other, no reply", Kind::Other, std::nullopt, ApiMessages::unknownError());
        // Other with a reply is read like a bad status: the detail text wins and the status 400 is
        // reported, unlike Other without a reply.
        row("other with a reply", Kind::Other, ApiReply{400, {}, QJsonObject{{"detail", "Rossz kérés"}}}, "Rossz kérés", 400);

        // detail outranks message when both are text.
        badStatus("detail text", 409, QJsonObject{{"detail", "Ez az e-mail cím már foglalt."}, {"message", "no"}},
                  "Ez az e-mail cím már foglalt.");
        // An empty detail string still counts as the answer and gives an empty message instead of
        // falling through to message.
        badStatus("empty detail text", 400, QJsonObject{{"detail", ""}, {"message", "no"}}, "");
        // The msg of each list item is joined with newlines; only the first item has a loc, so
        // only it gives a field entry, keyed by the last loc element.
        badStatus("detail list of problems", 422,
                  QJsonObject{{"detail", QJsonArray{problem, QJsonObject{{"msg", "field required"}}}}},
                  "value is not a valid email address\nfield required", FieldErrors{{"email", "value is not a valid email address"}});
        // Items without a usable text msg show their text form: the string as is, 7 as "7", an
        // object whose msg is null as its compact JSON, and a numeric msg 3 as "3".
        badStatus("detail list of other items", 422,
                  QJsonObject{{"detail", QJsonArray{"plain", 7, QJsonObject{{"msg", QJsonValue()}, {"type", "x"}}, QJsonObject{{"msg", 3}}}}},
                  "plain\n7\n" R"({"msg":null,"type":"x"})" "\n3");
        // An empty detail list gives nothing usable, so the message key is read next.
        badStatus("empty detail list falls to message", 400,
                  QJsonObject{{"detail", QJsonArray{}}, {"message", "Hiányzó mező."}}, "Hiányzó mező.");
        // A detail that is an object is skipped the same way.
        badStatus("detail object falls to message", 400,
                  QJsonObject{{"detail", QJsonObject{{"a", 1}}}, {"message", "Üzenet"}}, "Üzenet");
        badStatus("message as number", 400, QJsonObject{{"detail", QJsonValue()}, {"message", 42}}, "42");
        // The keys are tried in the order detail, message, error, skipping null ones.
        badStatus("null message falls to error", 400, QJsonObject{{"message", QJsonValue()}, {"error", "Hiba"}}, "Hiba");
        badStatus("error as boolean", 400, QJsonObject{{"error", true}}, "true");
        badStatus("nothing usable", 400, QJsonObject{{"status", "failed"}}, ApiMessages::unknownError());
        // Only a body that is an object is searched; a detail inside an array is not found.
        badStatus("list body", 400, QJsonArray{QJsonObject{{"detail", "x"}}}, ApiMessages::unknownError());
        // A text body is not parsed, whatever it says, and neither is an empty one.
        badStatus("plain text body", 500, "Internal Server Error", ApiMessages::unknownError());
        badStatus("no body", 503, "", ApiMessages::unknownError());

        // A 401 with nothing usable gets the wrong-credentials text instead of the unknown-error
        // text.
        badStatus("401 without a body", 401, "", ApiMessages::wrongCredentials());
        badStatus("401 with an empty object", 401, QJsonObject{}, ApiMessages::wrongCredentials());
        badStatus("401 with detail", 401, QJsonObject{{"detail", "Lejárt munkamenet."}}, "Lejárt munkamenet.");
        // A detail equal to the unknown-error text is treated like no text and is replaced on a
        // 401 as well.
        badStatus("401 whose detail is the fallback text", 401, QJsonObject{{"detail", ApiMessages::unknownError()}},
                  ApiMessages::wrongCredentials());
        // An empty detail on a 401 stays empty; only the fallback text is swapped.
        badStatus("401 with empty detail", 401, QJsonObject{{"detail", ""}}, "");
        // The swap is for 401 only: a 403 gets the unknown-error text.
        badStatus("403 without a body", 403, "", ApiMessages::unknownError());

        // An errors object gives field entries: a list joins with ", ", a number and null show as
        // "5" and "null", while detail still supplies the message.
        badStatus("field errors", 422,
                  QJsonObject{{"detail", "Érvénytelen adatok."},
                              {"errors", QJsonObject{{"password", QJsonArray{"túl rövid", "nincs benne szám"}},
                                                     {"email", "foglalt"},
                                                     {"age", 5},
                                                     {"nick", QJsonValue()}}}},
                  "Érvénytelen adatok.",
                  FieldErrors{{"password", "túl rövid, nincs benne szám"}, {"email", "foglalt"}, {"age", "5"}, {"nick", "null"}});
        // Field entries come through even when no message text is found.
        badStatus("field errors of a nameless failure", 400, QJsonObject{{"errors", QJsonObject{{"email", "foglalt"}}}},
                  ApiMessages::unknownError(), FieldErrors{{"email", "foglalt"}});
        // An errors value that is no object is ignored, so the row's errors stay at their nullopt
        // default.
        badStatus("errors that are not an object", 400, QJsonObject{{"detail", "x"}, {"errors", QJsonArray{"a"}}}, "x");
    }

    void mapsTransportFailures()
    {
        QFETCH(Kind, kind);
        QFETCH(std::optional<ApiReply>, reply);
        QFETCH(QString, message);
        QFETCH(std::optional<int>, statusCode);
        QFETCH(std::optional<FieldErrors>, errors);

        // The "failed" text is the client's own wording; no expected message uses it.
        const ApiException exception = ApiException::fromTransportError(TransportError(kind, "failed", reply));

        QCOMPARE(exception.message(), message);
        QCOMPARE(exception.statusCode(), statusCode);
        QCOMPARE(exception.errors(), errors);
        // The client's own view of the failure stays with it.
        QVERIFY(exception.transportError());
        QCOMPARE(exception.transportError()->kind(), kind);
        QCOMPARE(exception.transportError()->reply().has_value(), reply.has_value());
    }

    // A form shows the message for a member under the field it sends that member from.
    void fieldMessageFindsTheMembersProblem_data()
    {
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<QString>("field");
        QTest::addColumn<std::optional<QString>>("message");

        // Builds one validation item with a location list, a msg and a type.
        const auto problem = [](const QJsonArray &location, const QJsonValue &message) {
            return QJsonObject{{"loc", location}, {"msg", message}, {"type", "value_error"}};
        };
        const QJsonValue weak = QJsonObject{{"detail", QJsonArray{problem({"body", "password"}, "Túl könnyen kitalálható jelszó.")}}};
        const std::optional<QString> none;
        QTest::newRow("weak password") << weak << "password" << std::optional<QString>("Túl könnyen kitalálható jelszó.");
        // A member that no item names gives nullopt, not an empty text.
        QTest::newRow("a member the reply does not name") << weak << "email" << none;
        // The member is the last element of the location, however deep.
        QTest::newRow("a member named deeper")
            << QJsonValue(QJsonObject{{"detail", QJsonArray{problem({"body", "device_data", "platform"}, "Túl hosszú.")}}})
            << "platform" << std::optional<QString>("Túl hosszú.");
        QTest::newRow("each member its own problem")
            << QJsonValue(QJsonObject{{"detail", QJsonArray{problem({"body", "full_name"}, "Vezérlőkarakter."),
                                                           problem({"body", "new_password"}, "Túl rövid.")}}})
            << "new_password" << std::optional<QString>("Túl rövid.");
        // Two items for one member join with a newline, in list order.
        QTest::newRow("two problems of one member, one per line")
            << QJsonValue(QJsonObject{{"detail", QJsonArray{problem({"body", "password"}, "Túl rövid."),
                                                           problem({"body", "password"}, "Gyakori jelszó.")}}})
            << "password" << std::optional<QString>("Túl rövid.\nGyakori jelszó.");
        // A location holding only "body" names no member, so "body" is not a key.
        QTest::newRow("the whole body is no member")
            << QJsonValue(QJsonObject{{"detail", QJsonArray{problem({"body"}, "Hibás JSON.")}}}) << "body" << none;
        // A location ending in a position names no member, even though "codes" comes before it.
        QTest::newRow("a location ending in a position")
            << QJsonValue(QJsonObject{{"detail", QJsonArray{problem({"body", "codes", 0}, "Rossz.")}}}) << "codes" << none;
        QTest::newRow("a location that is no list")
            << QJsonValue(QJsonObject{{"detail", QJsonArray{QJsonObject{{"loc", "password"}, {"msg", "Rossz."}}}}}) << "password" << none;
        // A msg that is a number shows as its text.
        QTest::newRow("a message that is no text")
            << QJsonValue(QJsonObject{{"detail", QJsonArray{problem({"body", "password"}, 7)}}}) << "password"
            << std::optional<QString>("7");
        QTest::newRow("errors object")
            << QJsonValue(QJsonObject{{"detail", "Hibás kód."}, {"errors", QJsonObject{{"code", "Hibás kód."}}}}) << "code"
            << std::optional<QString>("Hibás kód.");
        // For the same member, the errors object wins over the list.
        QTest::newRow("errors object over the list")
            << QJsonValue(QJsonObject{{"detail", QJsonArray{problem({"body", "password"}, "A listából.")}},
                                      {"errors", QJsonObject{{"password", "A térképből."}}}})
            << "password" << std::optional<QString>("A térképből.");
        // The list still fills members the errors object does not mention, so the two sources
        // merge.
        QTest::newRow("the list where the errors object is silent")
            << QJsonValue(QJsonObject{{"detail", QJsonArray{problem({"body", "password"}, "A listából.")}},
                                      {"errors", QJsonObject{{"email", "Foglalt."}}}})
            << "password" << std::optional<QString>("A listából.");
        // A detail that is a string never gives field entries, even when it reads like a member
        // name.
        QTest::newRow("detail text names no member") << QJsonValue(QJsonObject{{"detail", "password"}}) << "password" << none;
        QTest::newRow("a body that is no object") << QJsonValue(QJsonArray{problem({"body", "password"}, "Rossz.")}) << "password" << none;
    }

    void fieldMessageFindsTheMembersProblem()
    {
        QFETCH(QJsonValue, body);
        QFETCH(QString, field);
        QFETCH(std::optional<QString>, message);

        // Every row is a 422 BadStatus, so only the body changes from row to row.
        const ApiException exception = ApiException::fromTransportError(TransportError(Kind::BadStatus, "failed", ApiReply{422, {}, body}));

        QCOMPARE(messageFor(exception, field), message);
    }

    void aFailureWithoutAReplyNamesNoMember()
    {
        // With no reply there is no body to take field entries from.
        QCOMPARE(messageFor(ApiException::fromTransportError(TransportError(Kind::ConnectionFailed, "failed")), "password"),
                 std::nullopt);
        // An exception built straight from a message carries no field entries.
        QCOMPARE(messageFor(ApiException(QStringLiteral("Hiba")), "password"), std::nullopt);
    }

    // The Hungarian texts are fixed; the English ones follow the English interface.
    void speaksTheLanguageInForce_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        // A status of 0 stands for no reply at all; the test body builds no ApiReply then.
        QTest::newRow("hu time-out") << "hu" << Kind::ReceiveTimeout << 0 << "Időtúllépés. Ellenőrizd a kapcsolatot.";
        QTest::newRow("hu certificate") << "hu" << Kind::BadCertificate << 0 << "Érvénytelen szervertanúsítvány.";
        QTest::newRow("hu cancelled") << "hu" << Kind::Cancelled << 0 << "A kérés megszakadt.";
        QTest::newRow("hu unreachable") << "hu" << Kind::ConnectionFailed << 0 << "Nem sikerült elérni a szervert.";
        // A 500 with an empty text body gives the unknown-error text in the language in force.
        QTest::newRow("hu unknown") << "hu" << Kind::BadStatus << 500 << "Ismeretlen hiba történt.";
        QTest::newRow("hu rejected sign-in") << "hu" << Kind::BadStatus << 401 << "Hibás email vagy jelszó.";
        QTest::newRow("en time-out") << "en" << Kind::ConnectionTimeout << 0 << "Timed out. Check your connection.";
        QTest::newRow("en certificate") << "en" << Kind::BadCertificate << 0 << "Invalid server certificate.";
        QTest::newRow("en cancelled") << "en" << Kind::Cancelled << 0 << "The request was cancelled.";
        QTest::newRow("en unreachable") << "en" << Kind::ConnectionFailed << 0 << "Could not reach the server.";
        QTest::newRow("en unknown") << "en" << Kind::BadStatus << 500 << "An unknown error occurred.";
        QTest::newRow("en rejected sign-in") << "en" << Kind::BadStatus << 401 << "Wrong e-mail or password.";
    }

    void speaksTheLanguageInForce()
    {
        QFETCH(QString, language);
        QFETCH(Kind, kind);
        QFETCH(int, status);
        QFETCH(QString, message);
        // The language is switched before the exception is built; cleanup sets Hungarian back
        // afterwards.
        useCatalogue(language);
        const std::optional<ApiReply> reply = status ? std::optional(ApiReply{status, {}, QString()}) : std::nullopt;

        QCOMPARE(ApiException::fromTransportError(TransportError(kind, "failed", reply)).message(), message);
    }

    // Runs after every test function, so the language a speaksTheLanguageInForce row left behind
    // never reaches a later test.
    void cleanup()
    {
        useCatalogue(QStringLiteral("hu"));
    }

    // The one rule for what a failure tells the user: an ApiException's own words as they stand,
    // else the view's own text, or nothing for a view that passes such failures on.
    void userMessageWordsAFailure_data()
    {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<std::optional<QString>>("fallback");
        QTest::addColumn<std::optional<QString>>("message");

        // Each refusal is a 409 BadStatus stored as an exception pointer, as a view would catch
        // it.
        const auto refusal = [](const QJsonObject &body) {
            return std::make_exception_ptr(
                ApiException::fromTransportError(TransportError(Kind::BadStatus, "failed", ApiReply{409, {}, body})));
        };
        const std::optional<QString> fallback(QStringLiteral("A mentés nem sikerült."));
        const std::optional<QString> none;
        const auto refused = refusal(QJsonObject{{"detail", "Foglalt"}});
        const auto emptyRefusal = refusal(QJsonObject{{"detail", ""}});
        const auto unreachable =
            std::make_exception_ptr(ApiException::fromTransportError(TransportError(Kind::ConnectionFailed, "failed")));
        const auto stated = std::make_exception_ptr(ApiException(QStringLiteral("Kézzel írt ok")));
        const auto malformed = std::make_exception_ptr(FormatError("not an object"));
        const auto other = std::make_exception_ptr(std::runtime_error("boom"));

        QTest::newRow("refusal, with a fallback") << refused << fallback << std::optional<QString>("Foglalt");
        QTest::newRow("refusal, without a fallback") << refused << none << std::optional<QString>("Foglalt");
        // An ApiException's empty message is returned as it stands; the fallback is not used for
        // it.
        QTest::newRow("empty refusal stays empty") << emptyRefusal << fallback << std::optional<QString>("");
        // A transport failure has its own text even when no fallback is given.
        QTest::newRow("transport failure") << unreachable << none
                                           << std::optional<QString>("Nem sikerült elérni a szervert.");
        QTest::newRow("exception made on this side") << stated << fallback << std::optional<QString>("Kézzel írt ok");
        // A FormatError is no ApiException, so the result is the fallback or nullopt.
        QTest::newRow("malformed reply, with a fallback") << malformed << fallback << fallback;
        QTest::newRow("malformed reply, without a fallback") << malformed << none << none;
        // Any other exception type is handled the same way.
        QTest::newRow("any other error, with a fallback") << other << fallback << fallback;
        QTest::newRow("any other error, without a fallback") << other << none << none;
    }

    void userMessageWordsAFailure()
    {
        QFETCH(std::exception_ptr, failure);
        QFETCH(std::optional<QString>, fallback);
        QFETCH(std::optional<QString>, message);

        // With a fallback the overload returns a plain QString, wrapped here for comparison;
        // without one it returns an optional.
        QCOMPARE(fallback ? std::optional(userMessage(failure, *fallback)) : userMessage(failure), message);
    }
};

// Runs under QCoreApplication; no widgets are needed.
QTEST_GUILESS_MAIN(TestApiException)
#include "test_api_exception.moc"
