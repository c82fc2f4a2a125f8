/*
 * Checks that loading Qt's Chinese translation changes the standard buttons of a message box, and
 * that a folder without it leaves them in English. Each row picks a folder, loads from it,
 * compares the result and then reads the button texts. A translator works for the whole
 * application, so the ones parented to it are deleted after each row.
 */
#include <qttranslations.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Each row starts with Qt's own English texts.
    void cleanup() { qDeleteAll(qApp->findChildren<QTranslator *>()); }
    void standardButtons_data();
    void standardButtons();
};

void TestQtTranslations::standardButtons_data()
{
    QTest::addColumn<bool>("fromQtFolder");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("okText");
    QTest::addColumn<QString>("cancelText");

    // Qt's folder holds the Chinese translation once qt6-translations-l10n is installed.
    QTest::newRow("translation present") << true << true << "确定"
                                         << "取消";
    QTest::newRow("translation absent") << false << false << "OK"
                                        << "Cancel";
}

void TestQtTranslations::standardButtons()
{
    QFETCH(bool, fromQtFolder);
    QFETCH(bool, loaded);
    QFETCH(QString, okText);
    QFETCH(QString, cancelText);

    QTemporaryDir emptyFolder;
    QVERIFY(emptyFolder.isValid());
    const QString folder =
        fromQtFolder ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : emptyFolder.path();
    // Checked in both rows: a missing translation has to be reported as false, not passed over.
    QCOMPARE(attendance::loadQtChineseTranslation(qApp, folder), loaded);

    // Built after the load, so that its buttons take their texts with the translator already in
    // place.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorvel"),
                    QStringLiteral("请先选择源hex文件"), QMessageBox::Ok | QMessageBox::Cancel);
    // Mnemonic marks (&) may differ between translations; the words are what a user reads.
    QCOMPARE(box.button(QMessageBox::Ok)->text().remove(QLatin1Char('&')), okText);
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), cancelText);
}

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
