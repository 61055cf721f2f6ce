// The manual page lists the options --help lists, no more and no fewer, and
// reads without a warning from the formatter.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#ifndef DOTWRIGHT_CLI
#error "DOTWRIGHT_CLI must name the dotwright-cli executable"
#endif
#ifndef DOTWRIGHT_MANUAL_PAGE
#error "DOTWRIGHT_MANUAL_PAGE must name the manual page source"
#endif

namespace {

// Every "-x" and "--word" that opens an option's entry or follows one on its line.
QSet<QString> Options(const QString& text) {
    // A set, because an option may turn up on several lines and only its presence counts.
    QSet<QString> options;
    // The lookbehind keeps a match from starting inside a word: "--no-wrap" is taken whole and
    // "one-line" gives nothing. From "-o, --output FILE" come "-o" and "--output".
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-zA-Z][a-zA-Z-]*)"));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // Prose that mentions an option in mid-line is passed over, as its line does not start
        // with a dash.
        if (!trimmed.startsWith(QLatin1Char('-'))) continue;
        for (auto it = option.globalMatch(trimmed); it.hasNext();) options.insert(it.next().captured(1));
    }
    return options;
}

// The page as the formatter prints it, plain text without overstrikes.
QString Rendered(const QString& page) {
    QProcess groff;
    groff.setProcessEnvironment([] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GROFF_NO_SGR"), QStringLiteral("1"));
        return env;
    }());
    // -ww turns on the formatter's warnings, and -P hands -cbou to the output driver so that bold
    // and underlined options come out as plain characters that Options() can match.
    groff.start(QStringLiteral("groff"), {"-man", "-ww", "-Tutf8", "-P-cbou", page});
    if (!groff.waitForFinished(30000)) return {};
    const QByteArray warnings = groff.readAllStandardError();
    if (!warnings.isEmpty()) qWarning("groff: %s", warnings.constData());
    // Any warning turns the result into an empty string, which the caller treats as a failure,
    // just like a timeout.
    return warnings.isEmpty() ? QString::fromUtf8(groff.readAllStandardOutput()) : QString();
}

}  // namespace

class TestManualPage : public QObject {
    Q_OBJECT
private slots:
    void listsTheOptionsOfTheHelp();
};

void TestManualPage::listsTheOptionsOfTheHelp() {
    if (QStandardPaths::findExecutable(QStringLiteral("groff")).isEmpty()) QSKIP("groff is not installed");
    QProcess cli;
    cli.start(QStringLiteral(DOTWRIGHT_CLI), {"--help"});
    QVERIFY(cli.waitForFinished(30000));
    const QSet<QString> help = Options(QString::fromUtf8(cli.readAllStandardOutput()));
    // Proves that both short and long options were found; otherwise two empty sets would compare
    // as equal.
    QVERIFY(help.contains("--output") && help.contains("-o"));

    const QString page = Rendered(QStringLiteral(DOTWRIGHT_MANUAL_PAGE));
    QVERIFY2(!page.isEmpty(), "the manual page does not format cleanly");
    const QSet<QString> manual = Options(page);
    // The difference is taken both ways: if the help has --output and the page has --out, the
    // first is missing and the second extra.
    QStringList missing = QStringList((help - manual).values());
    QStringList extra = QStringList((manual - help).values());
    // A set has no fixed order, so the names are sorted to keep the message the same from run to
    // run.
    missing.sort();
    extra.sort();
    QVERIFY2(missing.isEmpty(), qPrintable("not in the manual page: " + missing.join(' ')));
    QVERIFY2(extra.isEmpty(), qPrintable("not in --help: " + extra.join(' ')));
}

QTEST_GUILESS_MAIN(TestManualPage)
#include "test_manual_page.moc"
