// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommand.h"

#include "base/Fonts.h"

#include <QGuiApplication>
#include <QTextCodec>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace cli {
std::vector<const CliCommand*>& registry();
}

static void printHelp()
{
    auto commands = cli::registry();
    std::sort(commands.begin(), commands.end(),
        [](const cli::CliCommand* a, const cli::CliCommand* b) { return a->order < b->order; });
    std::printf("halvix-cli %s: batch work on sonic reflection test files\n\nusage:\n", HALVIX_VERSION);
    for (const cli::CliCommand* c : commands)
        std::printf("  halvix-cli %s\n", c->usage);
    std::printf("\n  halvix-cli --help | --version | SUBCOMMAND --help\n");
}

#if defined(__SANITIZE_ADDRESS__)
// Qt's offscreen platform plugin never frees its screen; nothing of ours (sanitizer builds only).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
#endif

// The library's debug log lines ("openFile nTestedNum: ...") and Qt's own warnings would mix with
// the one error line that scripts read from stderr; they are shown only with HALVIX_LOG set.
static void quietMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("HALVIX_LOG"))
        std::fprintf(stderr, "%s\n", qUtf8Printable(msg));
}

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietMessageHandler);
    // Reports draw text and pictures, so the CLI needs a GUI application object; it never
    // shows a window and does not need a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    installCjkFontSubstitutes();

    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return cli::badUsage(QString(), QStringLiteral("missing subcommand"));
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        printHelp();
        return cli::Ok;
    }
    if (name == QLatin1String("--version")) {
        std::printf("halvix-cli %s\n", HALVIX_VERSION);
        return cli::Ok;
    }
    for (const cli::CliCommand* c : cli::registry()) {
        if (name != QLatin1String(c->name))
            continue;
        if (args.contains(QStringLiteral("--help"))) {
            std::printf("usage: halvix-cli %s\n", c->usage);
            return cli::Ok;
        }
        return c->run(args);
    }
    return cli::badUsage(QString(), QStringLiteral("unknown subcommand %1").arg(name));
}
