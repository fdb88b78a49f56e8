#pragma once

#include <QString>

class DudoConfig;

// The first-run set-up of an installation, run by the home screen as it loads, in
// this order: the reading statistics table, the interface language, the reading
// display settings, the settings file, and last the marker firtsun.plist that says
// the set-up is done. The marker is written only once the settings are, so a set-up
// whose settings could not be written runs again at the next load.
//
// It is due while the marker is missing, and while there are no readable settings (a
// damaged file was moved aside). A repeated set-up loses nothing the learner chose or
// earned: the statistics table is made only where it is missing, and settings that
// read are kept. The set-up gives a default only to a setting of its own that is
// missing or holds a value the program cannot use, and leaves every other key of the
// file alone (the grammar course's choices among them).
class HomeFirstRun {
public:
    static const QString kMarker; // firtsun.plist

    static bool isDue(const DudoConfig &mc);
    // Runs the set-up on `mc` for a screen `width` points wide. False when the
    // settings or the marker could not be written (one log line).
    static bool run(DudoConfig &mc, int width);

    // The reading font size a first run stores for a screen `width` points wide:
    // "16" up to 399, "18" up to 699, "30" from 700.
    static QString readingFontSize(int width);
    // Whether `value` is a usable stored value of the reading setting `key`: a font
    // size above 0 (settingschose1), a font family "0" to "2" (settingschose2) or a
    // colour theme "0" to "3" (settingschose3).
    static bool isUsableReadingSetting(const QString &key, const QString &value);
};
