#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>

#include "ui/comp_frame.h"
#include "ui/velmora_app.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationName(QStringLiteral("velmora-gui"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A database of change-ringing compositions."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The collection to open."));
    parser.process(application);

    QSettings settings;
    CVelmoraApp velmora(settings);
    velmora.frame().show();
    // Everything after the options is one path, blanks included.
    velmora.openAtStartUp(parser.positionalArguments().join(QLatin1Char(' ')));
    return QApplication::exec();
}
