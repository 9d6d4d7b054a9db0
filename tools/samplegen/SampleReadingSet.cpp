// SPDX-License-Identifier: GPL-3.0-or-later
#include "samplegen/SampleReadingSet.h"

#include "samplegen/SampleBytes.h"
#include "samplegen/SampleSite.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace samplegen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// splitmix64: the same numbers on every machine and compiler.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    {
    }
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Keeps the upper 53 bits, as many as a double holds exactly, and scales them by 2^-53, so the
    // result can be 0 but not 1.
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Even in ratio instead of in difference: between 0.02 and 0.6 half the draws fall below about
    // 0.11. lo must be above 0.
    double logUniform(double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }
    // Both ends are included, so integer(3, 6) gives 3, 4, 5 or 6. hi must not be below lo.
    int integer(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo + 1)); }
    bool chance(double p) { return uniform() < p; }
    // Box-Muller: two uniform numbers give two independent normal ones. The sine half is kept for
    // the next call, so calls alternate between drawing from the stream and using the spare.
    double normal()
    {
        if (m_haveSpare) {
            m_haveSpare = false;
            return m_spare;
        }
        double u = 0.0;
        // The logarithm of 0 is infinite, so a zero draw is thrown away.
        while (u <= 1e-300)
            u = uniform();
        const double v = uniform();
        const double r = std::sqrt(-2.0 * std::log(u));
        m_spare = r * std::sin(2.0 * kPi * v);
        m_haveSpare = true;
        return r * std::cos(2.0 * kPi * v);
    }

private:
    std::uint64_t m_state;
    double m_spare = 0.0;
    bool m_haveSpare = false;
};

// The hammer's force pulse: a half sine over `width` seconds, its rise taking `rise` of it.
double hammer(double t, double width, double rise)
{
    if (t <= 0.0 || t >= width)
        return 0.0;
    const double tr = rise * width;
    // Maps the rise onto 0..0.5 and the fall onto 0.5..1 of the half sine, so the peak of 1 sits
    // at the end of the rise. A 100 us pulse with rise 0.4 peaks at 40 us.
    const double u = t < tr ? 0.5 * t / tr : 0.5 + 0.5 * (t - tr) / (width - tr);
    return std::sin(kPi * u);
}

// One arrival at the head: the pulse spread by the losses along its path. The spreading is causal:
// a gamma kernel of order 2 (two relaxations in a row, starting from nothing at the travel time) of
// deviation sigma (seconds), so the echo begins at its travel time, rises more slowly and peaks
// later than the incident pulse.
struct Spread {
    double width, rise, sigma;
    std::vector<double> tau, weight;

    Spread(double width_, double rise_, double sigma_)
        : width(width_)
        , rise(rise_)
        , sigma(sigma_)
    {
        // Leaves tau and weight empty, which end() takes as no spreading; at() then gives the
        // plain pulse.
        if (sigma <= 0.0)
            return;
        // An order-2 gamma kernel has variance 2 theta^2, hence the root of 2 to get the deviation
        // sigma.
        const double theta = sigma / std::sqrt(2.0);
        const int steps = 64;
        double sum = 0.0;
        for (int j = 0; j <= steps; ++j) {
            const double t = 10.0 * theta * (double(j) + 0.5) / steps;
            const double w = t * std::exp(-t / theta);
            tau.push_back(t);
            weight.push_back(w);
            sum += w;
        }
        // With weights that sum to 1 the pulse keeps its area, so spreading makes it longer and
        // lower without changing its total.
        for (double& w : weight)
            w /= sum;
    }
    double at(double t) const
    {
        if (sigma <= 0.0)
            return hammer(t, width, rise);
        double s = 0.0;
        for (size_t j = 0; j < tau.size(); ++j)
            s += weight[j] * hammer(t - tau[j], width, rise);
        return s;
    }
    double begin() const { return 0.0; }
    // The last delay plus one pulse width: nothing of the arrival is left after this, and callers
    // use it to bound their loops.
    double end() const { return width + (tau.empty() ? 0.0 : tau.back()); }
};

struct Arrival {
    double delay; // s after the incident's onset
    double amp; // relative to the incident
    double path; // m travelled (for the spreading)
};

// Travel time (one way, s) and amplitude loss from the head down to depth z.
struct Rod {
    // A reference, so the spec must outlive the Rod.
    const ReadingPointSpec& s;
    // Walks down from the head: exposed rod and voids at v1, grout at v2. The voids must be sorted
    // by depth, as the walk stops at the first one below z. With 0.5 m exposed and a 0.3 m void at
    // 1.5 m, z = 3 m takes 0.8 / v1 + 2.2 / v2.
    double oneWay(double z) const
    {
        double t = std::min(z, s.exposedLength) / s.v1;
        double pos = s.exposedLength;
        for (const ReadingPointSpec::Void& v : s.voids) {
            if (z <= pos)
                break;
            const double groutedTo = std::min(z, v.depth);
            if (groutedTo > pos)
                t += (groutedTo - pos) / s.v2;
            // pos does not go back, so a stretch shared by overlapping voids is timed once.
            pos = std::max(pos, groutedTo);
            const double voidTo = std::min(z, v.depth + v.length);
            if (voidTo > pos)
                t += (voidTo - pos) / s.v1;
            pos = std::max(pos, voidTo);
        }
        if (z > pos)
            t += (z - pos) / s.v2;
        return t;
    }
    double groutedMetres(double z) const
    {
        double g = std::max(0.0, z - s.exposedLength);
        for (const ReadingPointSpec::Void& v : s.voids)
            g -= std::max(0.0, std::min(z, v.depth + v.length) - std::max(v.depth, s.exposedLength));
        return std::max(0.0, g);
    }
    // Two-way amplitude factor down to z and back: the grout's leak and the interfaces passed.
    double twoWay(double z, bool countVoidAtZ = false) const
    {
        // The factor 2 covers the way down and the way back, both of which leak.
        double a = std::exp(-2.0 * s.leakPerMetre * groutedMetres(z));
        // Passing an interface of reflection r down and up again leaves (1 + r)(1 - r) = 1 - r^2.
        a *= 1.0 - s.entryReflection * s.entryReflection;
        for (const ReadingPointSpec::Void& v : s.voids) {
            const double r2 = v.reflection * v.reflection;
            // A void wholly above z costs two interfaces, each crossed both ways. One that merely
            // starts above z costs its top alone, which is the case for the echo from its own
            // lower end. countVoidAtZ makes a void ending exactly at z count as passed, as the
            // bottom echo needs.
            if (v.depth + v.length < z || (countVoidAtZ && v.depth + v.length <= z))
                a *= (1.0 - r2) * (1.0 - r2);
            else if (v.depth < z)
                a *= 1.0 - r2;
        }
        return a;
    }
};

// Lists the incident pulse, two echoes for each void, the bottom echo and, if asked for, its
// repeat. bottom is handed back separately too, because the ratio and the truth need it by itself.
std::vector<Arrival> arrivals(const ReadingPointSpec& s, Arrival& bottom)
{
    const Rod rod{s};
    std::vector<Arrival> out;
    out.push_back({0.0, 1.0, 0.0});
    for (const ReadingPointSpec::Void& v : s.voids) {
        out.push_back({2.0 * rod.oneWay(v.depth), v.reflection * rod.twoWay(v.depth), 2.0 * v.depth});
        const double end = v.depth + v.length;
        // The lower end of a void is the opposite change of section, so its echo has the opposite
        // sign to that of the top.
        out.push_back({2.0 * rod.oneWay(end), -v.reflection * rod.twoWay(end), 2.0 * end});
    }
    bottom = {2.0 * rod.oneWay(s.trueLength), s.bottomReflection * rod.twoWay(s.trueLength, true),
        2.0 * s.trueLength};
    out.push_back(bottom);
    // The second trip down and back: an echo of 0.3 returns at twice the delay with 0.3 x 0.3 =
    // 0.09.
    if (s.multiple)
        out.push_back({2.0 * bottom.delay, bottom.amp * bottom.amp, 2.0 * bottom.path});
    return out;
}

// The peak of one arrival as the head sees it: the pulse spread by `sigma`, with its copies in the
// exposed segment.
double seenPeak(const ReadingPointSpec& s, double width, double sigma, double delta)
{
    const Spread p(width, s.riseShare, sigma);
    double best = 0.0;
    const double step = std::min(width, std::max(sigma, width)) / 400.0;
    // Runs three copy intervals past the pulse, because overlapping copies can move the highest
    // point of the sum.
    for (double t = p.begin(); t <= p.end() + 3.0 * delta; t += step) {
        double v = 0.0, k = 1.0;
        // With a reflection of -0.45 the copies alternate in sign and stop after eight, as 0.45^8
        // is below 0.003.
        for (int copy = 0; copy < 16 && std::abs(k) >= 0.003; ++copy, k *= s.entryReflection)
            v += k * p.at(t - copy * delta);
        best = std::max(best, v);
    }
    return best;
}

} // namespace

// Builds the waves and their truth from the same list of arrivals, so labels and samples cannot
// drift apart. Random numbers come from one stream seeded by the spec; an added or moved draw
// changes the ones after it.
ReadingPoint makeReadingPoint(const ReadingPointSpec& s)
{
    ReadingPoint out;
    // Must agree with the rate code stored in the data file at the end of this method.
    const double fs = s.cable ? 200000.0 : 500000.0;
    const double dt = 1.0 / fs;
    const int n = std::clamp(s.sampleCount, 16, 8192);
    const int blows = std::clamp(s.blows, 1, 6);
    Random rnd(0x5eedull * 1000003ull + s.seed);

    Arrival bottom{};
    const std::vector<Arrival> list = arrivals(s, bottom);
    // Two-way time through the exposed segment, the spacing of the copies. For 0.3 m at 5180 m/s
    // it is 116 us, or 58 samples at 500 kHz.
    const double delta = 2.0 * s.exposedLength / s.v1;
    const double sigmaPerMetre = s.spreadUsPerMetre * 1e-6;
    // noiseDb is the distance below the amplitude: 20000 at 40 dB gives a deviation of 200.
    const double noise = s.amplitude / std::pow(10.0, s.noiseDb / 20.0);

    ReadingTruth& t = out.truth;
    t.name = s.name;
    t.cable = s.cable;
    t.sampleRate = fs;
    t.sampleCount = n;
    t.blows = blows;
    t.designLength = s.designLength;
    t.trueLength = s.trueLength;
    t.exposedLength = s.exposedLength;
    t.v1 = s.v1;
    t.v2 = s.v2;
    t.noiseDb = s.noiseDb;
    // A bolt designed for 3 m counts as short below 2.85 m.
    t.isShort = s.trueLength < 0.95 * s.designLength;
    t.voids = s.voids.size();
    QStringList voidParts;
    for (const ReadingPointSpec::Void& v : s.voids)
        voidParts << QStringLiteral("%1:%2:%3")
                         .arg(v.depth, 0, 'f', 3)
                         .arg(v.length, 0, 'f', 3)
                         .arg(v.reflection, 0, 'f', 3);
    t.voidText = voidParts.join(QLatin1Char(';'));
    t.ringing = s.ringGain > 0.0;
    t.drift = s.driftShare > 0.0;
    t.dcOffset = s.dcOffset != 0.0;
    t.pulseUs = s.pulseUs;

    const double width0 = s.pulseUs * 1e-6;
    const double incidentPeak = seenPeak(s, width0, 0.0, delta);
    const double bottomPeak = seenPeak(s, width0, sigmaPerMetre * bottom.path, delta) * bottom.amp;
    t.ratio = bottomPeak / incidentPeak;
    double strongest = 0.0;
    // Looks for an echo before the bottom that is at least as strong, of either sign. The
    // amplitudes compared are those before spreading. The small margin keeps the bottom echo
    // itself out despite rounding.
    for (const Arrival& a : list)
        if (a.delay > 0.0 && a.delay < bottom.delay - 1e-9 && std::abs(a.amp) >= bottom.amp)
            strongest = std::max(strongest, std::abs(a.amp));
    t.strongVoid = strongest > 0.0;

    double snrSum = 0.0;
    // Shared by the blows, which then differ by at most 0.2 rad, so the drift looks alike from
    // blow to blow.
    const double driftPhase = rnd.uniform(0.0, 2.0 * kPi);
    QVector<QVector<std::int16_t>> waves;
    for (int b = 0; b < blows; ++b) {
        // Blow 0 keeps the nominal amplitude, width and onset; the later ones vary around them.
        const double amp = s.amplitude * (b == 0 ? 1.0 : 1.0 + rnd.uniform(-s.blowSpread, s.blowSpread));
        const double width = width0 * (b == 0 ? 1.0 : 1.0 + rnd.uniform(-0.03, 0.03));
        const double onset = s.headSample + (b == 0 ? 0.0 : rnd.uniform(-12.0, 12.0));
        // Positions are in fractional samples, one entry per blow, and are recorded even where
        // they lie past the end of the wave.
        t.head.append(onset);
        t.free.append(onset + delta * fs);
        t.bottom.append(onset + bottom.delay * fs);
        snrSum += bottomPeak * amp / incidentPeak / noise;

        std::vector<double> v(size_t(n), 0.0);
        for (const Arrival& a : list) {
            const Spread p(width, s.riseShare, sigmaPerMetre * a.path);
            double k = 1.0;
            // The train goes on for as long as it shows: r^k down to a few thousandths.
            for (int copy = 0; copy < 16 && std::abs(k) >= 0.003; ++copy, k *= s.entryReflection) {
                const double at = onset * dt + a.delay + copy * delta; // onset of this copy, s
                const double gain = amp * a.amp * k;
                // Limits the work to samples the pulse reaches. For a copy wholly past the end i0
                // exceeds i1 and the loop does nothing.
                const int i0 = std::max(0, int(std::floor((at + p.begin()) * fs)));
                const int i1 = std::min(n - 1, int(std::ceil((at + p.end()) * fs)));
                for (int i = i0; i <= i1; ++i)
                    v[size_t(i)] += gain * p.at(double(i) * dt - at);
                if (s.ringGain > 0.0) {
                    // The sensor's own resonance, started by the arrival's peak.
                    const double from = at + s.riseShare * width;
                    const int r0 = std::max(0, int(std::ceil(from * fs)));
                    // After six decay times the ringing is down to e^-6, about 0.25 %, and is cut
                    // there.
                    const int r1 = std::min(n - 1, int((from + 6.0 * s.ringDecayUs * 1e-6) * fs));
                    for (int i = r0; i <= r1; ++i) {
                        const double u = double(i) * dt - from;
                        v[size_t(i)] += s.ringGain * gain * std::sin(2.0 * kPi * s.ringHz * u)
                            * std::exp(-u / (s.ringDecayUs * 1e-6));
                    }
                }
            }
        }
        QVector<std::int16_t> raw(n);
        const double phase = driftPhase + rnd.uniform(-0.2, 0.2);
        for (int i = 0; i < n; ++i) {
            const double time = double(i) * dt;
            double x = v[size_t(i)] + s.dcOffset + noise * rnd.normal();
            if (s.driftShare > 0.0)
                x += s.driftShare * s.amplitude
                    * (std::sin(2.0 * kPi * time / (s.driftPeriodMs * 1e-3) + phase) + 0.5 * time / (n * dt));
            // One sample out of range in any blow marks the whole point. It is tested before the
            // clamp, which would hide it.
            if (x > 32767.0 || x < -32768.0)
                t.clipped = true;
            raw[i] = std::int16_t(std::clamp(std::lround(x), -32768L, 32767L));
        }
        waves.append(raw);
    }
    t.echoSnr = snrSum / blows;

    SampleDataFile& f = out.data;
    f.newLayout = s.cable;
    f.dataTag = s.cable ? "AACD" : "AABD";
    f.testNo = s.name;
    f.rateCode = s.cable ? 1 : 0;
    f.sampleNum = n;
    f.waveCount = blows;
    // Stored in whole millimetres, and it is the design length: a short rod still carries its
    // planned length in the header.
    f.designLen = int(std::lround(s.designLength * 1000.0));
    f.v1 = int(std::lround(s.v1));
    f.v2 = int(std::lround(s.v2));
    f.waves = waves;
    return out;
}

// Draws the specs from one stream, bolts first and then cables, so the order of the draws is part
// of what a seed means.
QVector<ReadingPointSpec> readingSetSpecs(const ReadingSetOptions& options)
{
    Random rnd(std::uint64_t(options.seed) * 7919ull + 17ull);
    QVector<ReadingPointSpec> out;
    for (int k = 0; k < options.bolts + options.cables; ++k) {
        ReadingPointSpec s;
        s.cable = k >= options.bolts;
        // Numbering restarts for the cables: with three bolts, k = 3 becomes C001.
        const int number = s.cable ? k - options.bolts + 1 : k + 1;
        s.name = QStringLiteral("%1%2")
                     .arg(s.cable ? QLatin1Char('C') : QLatin1Char('B'))
                     .arg(number, 3, 10, QLatin1Char('0'));
        // Gives the point a stream of its own, so it can be made again from its spec without
        // making the others.
        s.seed = std::uint32_t(rnd.next());
        if (s.cable) {
            s.designLength = std::round(rnd.uniform(10.0, 25.0) * 2.0) / 2.0;
            s.exposedLength = rnd.uniform(0.3, 1.2);
            s.v2 = std::round(rnd.uniform(4300.0, 4800.0) / 10.0) * 10.0;
            s.sampleCount = 8192;
            s.leakPerMetre = rnd.logUniform(0.01, 0.15);
            s.spreadUsPerMetre = rnd.uniform(0.3, 2.0);
            s.ringHz = rnd.uniform(5000.0, 15000.0);
        } else {
            s.designLength = std::round(rnd.uniform(2.0, 6.0) * 10.0) / 10.0;
            s.exposedLength = rnd.uniform(0.05, 0.35);
            s.v2 = std::round(rnd.uniform(4400.0, 4900.0) / 10.0) * 10.0;
            s.sampleCount = rnd.chance(0.5) ? 4096 : 8192;
            s.leakPerMetre = rnd.logUniform(0.02, 0.6);
            s.spreadUsPerMetre = rnd.uniform(0.5, 3.0);
            s.ringHz = rnd.uniform(15000.0, 40000.0);
        }
        // 45 % have their full length; the rest have 50 to 90 % of it, below the 95 % limit, so
        // they are labelled short.
        s.trueLength = rnd.chance(0.45) ? s.designLength : s.designLength * rnd.uniform(0.5, 0.9);
        s.pulseUs = rnd.uniform(40.0, 200.0);
        s.riseShare = rnd.uniform(0.42, 0.58);
        s.headSample = rnd.uniform(20.0, 150.0);
        s.blows = rnd.integer(3, 6);
        // One in five is driven past 32767, which brings clipped waves into the set.
        s.amplitude = rnd.chance(0.2) ? rnd.uniform(34000.0, 60000.0) : rnd.uniform(6000.0, 30000.0);
        s.noiseDb = rnd.uniform(22.0, 46.0);
        s.entryReflection = -rnd.uniform(0.12, 0.45);
        s.bottomReflection = rnd.uniform(0.6, 0.95);
        // Works out to 60 % without a void, 34 % with one and 6 % asked to have two.
        const int voids = rnd.chance(0.4) ? (rnd.chance(0.15) ? 2 : 1) : 0;
        double from = s.exposedLength + 0.3;
        for (int i = 0; i < voids; ++i) {
            ReadingPointSpec::Void v;
            v.length = rnd.uniform(0.1, 0.5);
            // Keeps 0.4 m clear above the bottom. With 0.3 m exposed, a true length of 1.2 m and a
            // 0.5 m void, the room would run from 0.6 to 0.3, so none is placed.
            const double to = s.trueLength - v.length - 0.4;
            if (to <= from)
                break;
            v.depth = rnd.uniform(from, to);
            v.reflection = rnd.chance(0.35) ? rnd.uniform(0.25, 0.5) : rnd.uniform(0.04, 0.15);
            s.voids.append(v);
            from = v.depth + v.length + 0.3;
        }
        // Rod::oneWay() depends on this order.
        std::sort(s.voids.begin(), s.voids.end(),
            [](const ReadingPointSpec::Void& a, const ReadingPointSpec::Void& b) {
                return a.depth < b.depth;
            });
        if (rnd.chance(0.6)) {
            s.ringGain = rnd.uniform(0.03, 0.15);
            s.ringDecayUs = rnd.uniform(100.0, 500.0);
        }
        if (rnd.chance(0.5)) {
            s.driftShare = rnd.uniform(0.005, 0.04);
            s.driftPeriodMs = rnd.uniform(4.0, 30.0);
        }
        if (rnd.chance(0.6))
            s.dcOffset = rnd.uniform(-1500.0, 1500.0);
        out.append(s);
    }
    return out;
}

QVector<ReadingPoint> makeReadingSet(const ReadingSetOptions& options)
{
    QVector<ReadingPoint> out;
    for (const ReadingPointSpec& s : readingSetSpecs(options))
        out.append(makeReadingPoint(s));
    return out;
}

QByteArray readingLabelsCsv(const QVector<ReadingPoint>& points)
{
    QByteArray out = "name,kind,sampleRate,sampleCount,blows,designLength,trueLength,exposedLength,v1,v2,"
                     "head,free,bottom,ratio,echoSnr,noiseDb,short,clipped,voids,strongVoid,ringing,drift,"
                     "dcOffset,pulseUs,voidSpec\n";
    // Joins the per-blow values with semicolons, so that they stay within one comma-separated
    // column.
    auto list = [](const QVector<double>& v) {
        QStringList parts;
        for (double x : v)
            parts << QString::number(x, 'g', 10);
        return parts.join(QLatin1Char(';')).toUtf8();
    };
    auto num = [](double v) { return QByteArray::number(v, 'g', 10); };
    for (const ReadingPoint& p : points) {
        const ReadingTruth& t = p.truth;
        // The order must match the 25 names of the header line. Values are not quoted, so a name
        // must not contain a comma.
        out += t.name.toUtf8() + ',' + (t.cable ? "cable" : "bolt") + ',' + num(t.sampleRate) + ','
            + QByteArray::number(t.sampleCount) + ',' + QByteArray::number(t.blows) + ','
            + num(t.designLength) + ',' + num(t.trueLength) + ',' + num(t.exposedLength) + ',' + num(t.v1)
            + ',' + num(t.v2) + ',' + list(t.head) + ',' + list(t.free) + ',' + list(t.bottom) + ','
            + num(t.ratio) + ',' + num(t.echoSnr) + ',' + num(t.noiseDb) + ',' + (t.isShort ? "1" : "0") + ','
            + (t.clipped ? "1" : "0") + ',' + QByteArray::number(t.voids) + ',' + (t.strongVoid ? "1" : "0")
            + ',' + (t.ringing ? "1" : "0") + ',' + (t.drift ? "1" : "0") + ',' + (t.dcOffset ? "1" : "0")
            + ',' + num(t.pulseUs) + ',' + t.voidText.toUtf8() + '\n';
    }
    return out;
}

bool writeReadingSet(const QString& dir, const QVector<ReadingPoint>& points, QString* error)
{
    SampleSite bolts, cables;
    bolts.name = QStringLiteral("reading-bolts");
    bolts.kind = 0;
    cables.name = QStringLiteral("reading-cables");
    cables.kind = 1;
    // Splits the points by kind, as a site has a single kind; the order within each is kept.
    for (const ReadingPoint& p : points) {
        SamplePoint sp;
        sp.data = p.data;
        (p.truth.cable ? cables : bolts).points.append(sp);
    }
    // A kind without points writes no site. The first failure ends the method before the labels
    // are written.
    for (const SampleSite* site : {&bolts, &cables})
        if (!site->points.isEmpty() && !site->write(dir, error))
            return false;
    return writeSampleFile(dir + QStringLiteral("/labels.csv"), readingLabelsCsv(points), error);
}

} // namespace samplegen
