// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>

// halvix-cli is a thin front over the core libraries. Each subcommand lives in a file of its
// own and registers itself with a CliCommand object at namespace scope:
//
//   static CliCommand info("info", 10, "info DATAFILE [--samples]", &runInfo);
//
// run() gets the arguments after the subcommand's name and returns the exit status.
namespace cli {

enum Exit { Ok = 0, Failed = 1, BadUsage = 2 };

struct CliCommand {
    using Run = int (*)(const QStringList& args);
    CliCommand(const char* name, int order, const char* usage, Run run);

    const char* name;
    int order;
    const char* usage;
    Run run;
};

// One line "halvix-cli: <message>" on stderr; returns Failed.
int fail(const QString& message);
// The subcommand's usage on stderr, with an optional reason first; returns BadUsage.
int badUsage(const QString& command, const QString& reason = QString());
// The one JSON object of a subcommand on stdout.
void printJson(const QJsonObject& object);
// Raw text (CSV) on stdout.
void printText(const QByteArray& text);

// A small argument reader: positional arguments and "--name value" options, in any order.
class Args {
public:
    Args(const QStringList& args, const QStringList& valueOptions, const QStringList& flags);

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    const QStringList& positional() const { return m_positional; }
    bool has(const QString& option) const;
    QString value(const QString& option, const QString& fallback = QString()) const;
    QStringList values(const QString& option) const; // an option given several times
    // The option's value as an unsigned 32-bit number; false (out untouched) when it is not one.
    bool uint32Value(const QString& option, std::uint32_t& out) const;

private:
    QStringList m_positional;
    QList<QPair<QString, QString>> m_options;
    QString m_error;
};

} // namespace cli
