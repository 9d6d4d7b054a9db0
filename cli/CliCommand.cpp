// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommand.h"

#include <QJsonDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace cli {

// The vector is a local static, built on the first call. Commands register from static
// initialisers in several source files, whose relative order is unspecified, so a namespace-scope
// vector might still be unconstructed when the first one arrives.
std::vector<const CliCommand*>& registry()
{
    static std::vector<const CliCommand*> commands;
    return commands;
}

// Keeps the string pointers and its own address without copying, and nothing unregisters it. The
// object and its strings must therefore last as long as the program.
CliCommand::CliCommand(const char* name_, int order_, const char* usage_, Run run_)
    : name(name_)
    , order(order_)
    , usage(usage_)
    , run(run_)
{
    registry().push_back(this);
}

int fail(const QString& message)
{
    std::fprintf(stderr, "halvix-cli: %s\n", message.toUtf8().constData());
    return Failed;
}

int badUsage(const QString& command, const QString& reason)
{
    if (!reason.isEmpty())
        std::fprintf(stderr, "halvix-cli: %s\n", reason.toUtf8().constData());
    // An empty or unregistered name matches nothing and falls through to the general usage line.
    for (const CliCommand* c : registry()) {
        if (command == QLatin1String(c->name)) {
            std::fprintf(stderr, "usage: halvix-cli %s\n", c->usage);
            return BadUsage;
        }
    }
    std::fprintf(stderr, "usage: halvix-cli SUBCOMMAND ... (see halvix-cli --help)\n");
    return BadUsage;
}

void printJson(const QJsonObject& object)
{
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

void printText(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

// Parsing stops at the first error and keeps what was read up to there, so callers check ok()
// before using the rest.
Args::Args(const QStringList& args, const QStringList& valueOptions, const QStringList& flags)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // A bare "--" and single-dash words such as "-1" count as positional.
        if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
            if (flags.contains(a)) {
                m_options.append({a, QString()});
            } else if (valueOptions.contains(a)) {
                if (i + 1 >= args.size()) {
                    m_error = QStringLiteral("option %1 needs a value").arg(a);
                    return;
                }
                // The next argument is taken as it stands, even with leading dashes, so "--high
                // -1" yields the value "-1".
                m_options.append({a, args[++i]});
            } else {
                m_error = QStringLiteral("unknown option %1").arg(a);
                return;
            }
        } else {
            m_positional.append(a);
        }
    }
}

bool Args::has(const QString& option) const
{
    return std::any_of(m_options.begin(), m_options.end(),
        [&](const QPair<QString, QString>& o) { return o.first == option; });
}

QString Args::value(const QString& option, const QString& fallback) const
{
    QString v = fallback;
    for (const auto& o : m_options)
        if (o.first == option)
            v = o.second; // the last one given wins
    return v;
}

QStringList Args::values(const QString& option) const
{
    QStringList out;
    for (const auto& o : m_options)
        if (o.first == option)
            out.append(o.second);
    return out;
}

bool Args::uint32Value(const QString& option, std::uint32_t& out) const
{
    bool ok = false;
    // An absent option gives an empty string, which fails to convert just like malformed text.
    // 4294967295 is accepted, 4294967296 is not.
    const qulonglong v = value(option).toULongLong(&ok);
    if (!ok || v > 0xffffffffULL)
        return false;
    out = std::uint32_t(v);
    return true;
}

} // namespace cli
