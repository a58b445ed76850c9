#include "await_task.h"
#include "features/auth/application/auth_controller.h"
#include "features/profile/application/avatar_controller.h"
#include "in_memory_secure_store.h"
#include "stub_http_server.h"
#include "test_scope.h"

#include <QTemporaryFile>
#include <QtTest>

namespace {

using Picture = std::optional<QByteArray>;

// What the controller's current value is after a load: present, holding the picture or none.
std::optional<Picture> loaded(Picture picture)
{
    return std::optional<Picture>(std::in_place, std::move(picture));
}

// Stands in for the file dialog: answers with a path, or cancels.
AvatarController::ImagePicker choosing(std::optional<QString> path)
{
    return [path](ImageSource) -> QCoro::Task<std::optional<QString>> { co_return path; };
}

} // namespace

class TestAvatarController : public QObject
{
    Q_OBJECT

private:
    StubHttpServer server;
    std::shared_ptr<InMemorySecureStore> store;

    std::unique_ptr<AppScope> scopeWithPicker(std::optional<QString> pickedPath)
    {
        return createTestScope(server.url(), store, std::nullopt,
                               {avatarControllerProvider.overrideWith([pickedPath](AppScope &scope) {
                                   return std::make_unique<AvatarController>(scope, choosing(pickedPath));
                               })});
    }

    static void settle(AvatarController &avatar)
    {
        QTRY_VERIFY(!avatar.state().isLoading());
    }

private slots:
    void init() { store = std::make_shared<InMemorySecureStore>(); }

    void readsThePictureFromTheStore_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<std::optional<QByteArray>>("picture");
        QTest::newRow("nothing stored") << std::optional<QString>() << std::optional<QByteArray>();
        QTest::newRow("empty text") << std::optional<QString>("") << std::optional<QByteArray>();
        QTest::newRow("base64") << std::optional<QString>("iVBORw0KGgo=") << std::optional(QByteArray("\x89PNG\r\n\x1a\n"));
        QTest::newRow("not base64") << std::optional<QString>("***not base64***") << std::optional<QByteArray>();
    }

    void readsThePictureFromTheStore()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(std::optional<QByteArray>, picture);
        if (stored)
            store->entries.insert("avatar_image", *stored);

        auto scope = scopeWithPicker(std::nullopt);
        AvatarController &avatar = scope->read(avatarControllerProvider);
        settle(avatar);
        QVERIFY(!avatar.state().hasError());
        QCOMPARE(avatar.state().currentValue(), loaded(picture));
    }

    void pickKeepsTheFileBytesUnchanged()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        const QByteArray bytes("no image at all\x00\xff\x01", 18);
        file.write(bytes);
        file.close();

        auto scope = scopeWithPicker(file.fileName());
        AvatarController &avatar = scope->read(avatarControllerProvider);
        settle(avatar);
        awaitTask(avatar.pick(ImageSource::Gallery));

        QCOMPARE(avatar.state().currentValue(), loaded(bytes));
        QCOMPARE(store->entries.value("avatar_image"), QString::fromLatin1(bytes.toBase64()));
    }

    void cancellingChangesNothing()
    {
        store->entries.insert("avatar_image", "aGk=");
        auto scope = scopeWithPicker(std::nullopt);
        AvatarController &avatar = scope->read(avatarControllerProvider);
        settle(avatar);
        awaitTask(avatar.pick(ImageSource::Gallery));
        QCOMPARE(avatar.state().currentValue(), loaded(QByteArray("hi")));
        QCOMPARE(store->entries.value("avatar_image"), QStringLiteral("aGk="));
    }

    void unreadableFileFailsAndKeepsTheState()
    {
        auto scope = scopeWithPicker(QStringLiteral("/nonexistent/picture.png"));
        AvatarController &avatar = scope->read(avatarControllerProvider);
        settle(avatar);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(avatar.pick(ImageSource::Gallery)));
        QCOMPARE(avatar.state().currentValue(), loaded(std::nullopt));
        QVERIFY(!store->entries.contains("avatar_image"));
    }

    void takesFilesUpToTheSizeCap_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("taken");
        QTest::newRow("at the cap") << AvatarController::largestPictureBytes << true;
        QTest::newRow("one byte over") << AvatarController::largestPictureBytes + 1 << false;
    }

    void takesFilesUpToTheSizeCap()
    {
        QFETCH(qint64, size);
        QFETCH(bool, taken);
        QTemporaryFile file;
        QVERIFY(file.open());
        const QByteArray bytes(size, 'x');
        file.write(bytes);
        file.close();

        auto scope = scopeWithPicker(file.fileName());
        AvatarController &avatar = scope->read(avatarControllerProvider);
        settle(avatar);
        if (taken) {
            awaitTask(avatar.pick(ImageSource::Gallery));
            QCOMPARE(avatar.state().currentValue(), loaded(bytes));
        } else {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(avatar.pick(ImageSource::Gallery)));
            QCOMPARE(avatar.state().currentValue(), loaded(std::nullopt));
            QVERIFY(!store->entries.contains("avatar_image"));
        }
    }

    void signOutRebuildsKeepingThePictureUntilTheStoreAnswers()
    {
        store->entries.insert("avatar_image", "aGk=");
        auto scope = scopeWithPicker(std::nullopt);
        AvatarController &avatar = scope->read(avatarControllerProvider);
        settle(avatar);

        QList<AvatarController::State> states;
        connect(&avatar, &AvatarController::stateChanged, this, [&] { states.append(avatar.state()); });
        awaitTask(scope->read(authControllerProvider).logout());
        QTRY_VERIFY(!avatar.state().isLoading());

        QVERIFY(states.size() >= 2);
        QVERIFY(states.first().isLoading());
        QCOMPARE(states.first().currentValue(), loaded(QByteArray("hi")));
        QCOMPARE(avatar.state().currentValue(), loaded(std::nullopt));
    }
};

QTEST_GUILESS_MAIN(TestAvatarController)
#include "test_avatar_controller.moc"
