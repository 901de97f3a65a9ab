#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QSettings>
#include <cstring>

#include "ui/comp_frame.h"
#include "ui/guarded_application.h"
#include "ui/velmora_app.h"

namespace {

void describeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("A database of change-ringing compositions."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The collection to open."));
}

bool mayAskForHelpOrVersion(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0) return true;
    }
    return false;
}

// The help and the version are answered without the window system, so that they work
// where there is no display (in a package's checks, over ssh). Only a command line that
// the parser takes whole is answered here; any other, Qt's own options among them, is
// left to the desktop application.
void answerHelpOrVersion(int argc, char* argv[]) {
    QCoreApplication core(argc, argv);
    QCommandLineParser parser;
    describeOptions(parser);
    if (!parser.parse(QCoreApplication::arguments())) return;
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(0);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("velmora-gui"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    if (mayAskForHelpOrVersion(argc, argv)) answerHelpOrVersion(argc, argv);

    GuardedApplication application(argc, argv);
    // The installed desktop entry and icon (velmora.desktop, velmora.png): the desktop
    // shows them for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("velmora")));
    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(application);

    QSettings settings;
    CVelmoraApp velmora(settings);
    velmora.frame().show();
    // Everything after the options is one path, blanks included.
    velmora.openAtStartUp(parser.positionalArguments().join(QLatin1Char(' ')));
    return QApplication::exec();
}
