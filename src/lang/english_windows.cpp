/*
 * Holds the English source texts as constexpr tables of TextId and text with static storage. They
 * are handed out as spans and as a by-value array of views, so nothing here allocates and every
 * view stays valid for the program's life. BuiltInLanguageTables places the window table first
 * among the English parts and the common defaults after them, and puts the model lists straight
 * into LanguageTables.modelLists. Text bytes pass through exactly as written, including their line
 * breaks. Most messages use "\n\r", while TX_ABOUT_TEXT and one line of the graph help use "\r\n".
 */
#include <array>
#include <cstddef>

#include "lang/language_tables.h"

// English texts of the main window, the About, Models, Settings and graph windows and the file
// browser; the common defaults; the model lists.

namespace {

// The missing blanks ("possible.Please", "model/yearin") are the message's own.
constexpr auto kEcuUnsupported = JoinLiterals(
    "This ECU is not supported at this time, but we will resolve it as soon as possible.Please "
    "send the ECU ID shown on the screen along with the bike model/yearin an email to: ",
    kSupportEmail);

// Slots left out here get their text elsewhere. TX_TO_FI_ECU and TX_TO_ABS_ECU come from
// kCommonDefaults, the TX_UNIT_ labels from the unit settings, the twelve model lists from
// ModelListTexts, and the trouble-code and page slots from the other English parts.
// TX_MODELS_NOTE, TX_SET_OK and TX_SET_CANCEL appear here and again in kCommonDefaults with
// identical text. Because the defaults are applied later, an edit made only to the copy here is
// overridden. TX_ECU_UNSUPPORTED views kEcuUnsupported through LiteralView, which drops the joined
// array's one trailing NUL, so the message ends exactly at the address.
constexpr TextEntry kWindowTexts[] = {
    // File browser
    {TX_FB_NO_PERMISSION, "You do not have permission to save to this folder."},
    {TX_FB_FILE_NOT_FOUND, "File not found."},
    {TX_FB_THE_FILE, "The file"},
    {TX_FB_ALREADY_EXISTS, "already exists.\n\rWould you like to overwrite this file ?"},
    {TX_FB_OPEN, "Open"},
    {TX_FB_FILTER, "Filter:"},
    {TX_FB_FILE_NAME, "File name:"},
    {TX_FB_SAVE, "Save"},
    {TX_FB_SAVE_AS, "Save as"},
    {TX_FB_RENAME_TIP, "Rename selected file or folder"},
    {TX_FB_DELETE_TIP, "Delete selected file or folder"},
    {TX_FB_NEW_FOLDER_TIP, "Create new folder"},
    {TX_FB_DRIVE_NOT_AVAILABLE, "Drive not available."},
    {TX_FB_NEW_FOLDER_NAME, "New folder"},
    {TX_FB_ACCESS_DENIED, "Access to the selected file or folder was denied."},
    {TX_FB_DELETE_FOLDER_CONFIRM, "Do you really want to delete the selected folder?"},
    {TX_FB_DELETE_FILE_CONFIRM, "Do you really want to delete the selected file?"},
    {TX_FB_CANCEL, "Cancel"},
    {TX_FB_DRIVE, "Drive:"},
    {TX_FB_PATH, "Path:"},
    {TX_FB_FILE_TYPE, "File type:"},

    // Main window (TX_TO_FI_ECU and TX_TO_ABS_ECU come from the common defaults, TX_TITLE_PLAIN
    // from TX_TITLE)
    {TX_TITLE, "Tesmar motorcycles, ATVs and Jet-Skis"},
    {TX_CLEAR_ERRORS, "Clear errors"},
    {TX_CONNECT, "Connect"},
    {TX_NONE, "---"},
    {TX_SAVE_AS, "Save As..."},
    {TX_OPEN, "Open..."},
    {TX_CLOSE, "Close"},
    {TX_EXIT, "Exit"},
    {TX_ERROR_COUNT, "Number of error codes:"},
    {TX_TAB_ENGINE, "Engine"},
    {TX_TAB_ABS, "ABS"},
    {TX_TAB_ERROR_CODES, "Error codes"},
    {TX_TAB_ERROR_TIMES, "Error times"},
    {TX_TAB_ACTIVE_TESTS, "Active tests"},
    {TX_ABOUT, "About"},
    {TX_HARDWARE_ID, "Hardware ID:"},
    {TX_HARDWARE_SN, "Hardware SN:"},
    {TX_ECU_ID, "ECU ID:"},
    {TX_DISCONNECT, "Disconnect"},
    {TX_COMM_FAILED, "Communication failed"},
    {TX_ERROR, "Error"},
    {TX_COMM_ERROR, "Communication error occurred"},
    {TX_PAUSE, "Pause"},
    {TX_PLAY, "Play"},
    {TX_TIME, "Time: "},
    {TX_SEC, " sec"},
    {TX_HELP, "Help"},
    {TX_WRONG_HW_INIT, "Wrong hardware initialization!"},
    {TX_NEW_VERSION, "New version available...\n\rWould you like to install it?"},
    {TX_ATTENTION, "Attention"},
    {TX_DOWNLOAD_ERROR, "Download error!\n\rPlease try again later."},
    {TX_CLEAR_CONFIRM, "Error codes will be cleared. Continue?"},
    {TX_BLANK, "                        "},  // 24 blanks
    {TX_NOT_SAVED, "Last session was not saved!\n\rWould you like to continue?"},
    {TX_FAQ_UPDATED, "FAQ page has been updated."},
    {TX_NOTE, "Note"},
    {TX_OFFLINE_MODE, "Offline mode"},
    {TX_FILE_LOCKED, "File is locked by another application."},
    {TX_FILE_CORRUPTED, "File is corrupted, load skipped."},
    {TX_FW_MUST_UPDATE,
     "The Tesmar firmware must be updated.\n\r(The update takes about one minute)\n\rWould you "
     "like to update now?"},
    {TX_INSTALL_CORRUPTED,
     "Installation files are corrupted on disk. Please uninstall and reinstall the software."},
    {TX_ERASING, "Erasing device"},
    {TX_FLASHING, "Flashing device"},
    {TX_FW_TERMINATED, "Firmware update was terminated. Connect device again."},
    {TX_WAITING, "Waiting for connection"},
    {TX_FW_DONE, "Device Firmware has been updated successfully"},
    {TX_FW_EMI,
     "USB communication error detected due to electromagnetic interference.\n\r\r"
     "  - All engines in the room must be stopped during the firmware update\n\r"
     "  - Turn off all high-current switching devices and fans in the room\n\r"
     "  - Place the OBD module farther away from the ECU\n\r"
     "  - Do not use an USB extension cable\n\r\r"
     "Please turn ignition OFF and back ON to try again."},
    {TX_ECU_UNSUPPORTED, LiteralView(kEcuUnsupported)},
    {TX_NO_ERRORS, "No error(s)"},
    {TX_SETTINGS, "Settings"},
    {TX_GRAPH_VIEW, "Graph view"},
    {TX_PRINT, "Print"},
    {TX_MODELS, "Models"},
    {TX_FAQ, "FAQ"},
    {TX_DOWNLOADING, "Please wait while downloading..."},

    // About window
    {TX_ABOUT_CAPTION, "About"},
    {TX_ABOUT_NOTICE, "Copyright (C) 2014 Quelvar. All rights reserved."},
    {TX_ABOUT_WEB, kMakerWebAddress},
    {TX_ABOUT_TEXT,
     "Tesmar is a diagnostic tool for Vozurevi motorcycles, ATVs and Jet-Skis. Through its USB "
     "interface module it talks to the fuel injection and ABS control units of the vehicle."
     "\r\n \r\n"
     "It reads and clears trouble codes, shows freeze frames, error counters and live data, and "
     "runs active tests of injectors, ignition coils, pumps, fans and valves."
     "\r\n \r\n"
     "Sessions can be recorded, replayed, plotted as graphs, exported to CSV and printed as a PDF "
     "report."},

    // Models window
    {TX_MODELS_CAPTION, "Models"},
    {TX_MODELS_CLOSE, "Close"},
    {TX_MODELS_MOTO_FI, "MOTORCYCLES - FI ECU:"},
    {TX_MODELS_MOTO_ABS, "MOTORCYCLES - ABS ECU:"},
    {TX_MODELS_ATV_FI, "ATVS - FI ECU:"},
    {TX_MODELS_JET_SKI_FI, "JET SKIS - FI ECU:"},
    {TX_MODELS_WITHOUT_CABLE, "Without AP cable:"},
    {TX_MODELS_CABLE_C1, "via cable C1:"},
    {TX_MODELS_CABLE_C2, "via cable C2:"},
    {TX_MODELS_CABLE_C3, "via cable C3:"},
    {TX_MODELS_CABLE_C4, "via cable C4 (*):"},
    {TX_MODELS_CABLE_C5, "via cable C5 (*):"},
    {TX_MODELS_CABLE_C6, "via cable C6 (*):"},
    {TX_MODELS_NOTE,
     "*: This AP cable is not included with the Tool. It will be sold separately (not available "
     "yet)."},

    // Settings window
    {TX_SET_CAPTION, "Settings"},
    {TX_SET_SPEED, "Speed:"},
    {TX_SET_TEMPERATURE, "Temperature:"},
    {TX_SET_PRESSURE, "Pressure:"},
    {TX_SET_AIRFLOW, "Airflow:"},
    {TX_SET_LANGUAGE, "Language:"},
    {TX_SET_HIGHLIGHT_PERIOD, "Highlighting period (sec):"},
    {TX_SET_KMH, "Km/h"},
    {TX_SET_MPH, "MPH"},
    {TX_SET_CELSIUS, "°C"},
    {TX_SET_FAHRENHEIT, "°F"},
    {TX_SET_KPA, "kPa"},
    {TX_SET_MMHG, "mmHg"},
    {TX_SET_INHG, "inHg"},
    {TX_SET_PSIG, "psig"},
    {TX_SET_GRAMS_PER_SECOND, "g/s"},
    {TX_SET_POUNDS_PER_MINUTE, "lb/min"},
    {TX_SET_OK, "Ok"},
    {TX_SET_CANCEL, "Cancel"},

    // Graph view and graph help
    {TX_GRAPH_CAPTION, "Graph view"},
    {TX_GRAPH_MINIMUM, "Minimum:"},
    {TX_GRAPH_MAXIMUM, "Maximum:"},
    {TX_GRAPH_ACTUAL, "Actual:"},
    {TX_GRAPH_PAUSE, "Pause"},
    {TX_GRAPH_RESUME, "Resume"},
    {TX_GRAPH_RESET_VIEW, "Reset view"},
    {TX_GRAPH_EXPORT, "Export"},
    {TX_GRAPH_HELP_TEXT,
     "\n\rScale the Time axis:\n\r"
     "   Click on a graph with the Left mouse button to expand the time axis.\n\r"
     "   Click on a graph with the Right mouse button to contract the time axis.\n\r\r"
     "Shift the Time axis:\n\r"
     "   Click on a graph with the Left mouse button and drag the graph left or right.\n\r\r"
     "Reset the Time axis:\n\r"
     "   Press the ''Reset view'' button.\n\r\r\r"
     "Notes:\n\r"
     "   - You can use Graph View during a live measurement or open a file from a previous "
     "session to view the recording.\n\r\r"
     "   - It is not possible to change the time scale during a live measurement.\n\r\r"
     "   - It is possible to run multiple instances of the software for comparing measurements of "
     "real-time or recorded\r\n     sessions.\n\r\r"
     "   - During a live measurement, if you select another sensor, the graphs will be erased but "
     "the recording will continue.\n\r"
     "     If you Save the measurement to disk and Open it later, Graph view will show the "
     "complete measurement and you\n\r"
     "     can select the individual sensors you wish to review."},
};

// English texts every language starts from; applied after the English table. The two trouble
// codes are P0511 (whose English table text this replaces) and P0500.
constexpr TextEntry kCommonDefaults[] = {
    {TX_MODELS_NOTE,
     "*: This AP cable is not included with the Tool. It will be sold separately (not available "
     "yet)."},
    {TX_SET_OK, "Ok"},
    {TX_SET_CANCEL, "Cancel"},
    {TX_TO_FI_ECU, "to FI ECU"},
    {TX_TO_ABS_ECU, "to ABS ECU"},
    {TX_DTC_P0511, "Idle Air Control System Malfunction"},
    {TX_DTC_P0500, "Speed Sensor Circuit Malfunction"},
};

}  // namespace

// The array converts to a span whose length comes from the array's type, so an added entry is
// picked up with no count to update. The span points at the static array itself and stays valid
// for the program's whole run.
TextEntries EnglishWindowTexts() {
  return kWindowTexts;
}

// This is the same span conversion, over kCommonDefaults. A translation applied after these seven
// entries can still replace any of them; one that omits TX_TO_FI_ECU, for example, shows "to FI
// ECU". TX_DTC_P0500 and TX_DTC_P0511 are the only trouble-code slots in the table.
TextEntries CommonDefaultTexts() {
  return kCommonDefaults;
}

// Returns the twelve views by value; each points into a string literal, so the copies stay valid
// for the program's life. The braced list fills the std::array in order. A thirteenth string would
// not compile, but listing only eleven would compile and leave the last view empty with no error,
// so keep the count equal to kModelListCount. These lists are not translated;
// BuiltInLanguageTables stores them once, in modelLists.
std::array<std::string_view, kModelListCount> ModelListTexts() {
  // Adjacent literals join into one string per list. The "\r" bytes inside are the line
  // separators, so a model entry should only be split across a "\r" where a new line is wanted.
  // Positions 2 to 5 and 8 to 11 hold a single line each.
  return {
      "BJ250 (2014), EJ800A (2011-2014), ER250 (2013-2014), ER650 (2012-2014), EX300 (2013-2014), "
      "EX400 (2014), EX650 (2012-2014),\rKLE650 (2010-2014), KLX125 (2011-2014), KLX250 "
      "(2011-2014), KLZ1000 (2012-2014), KX250 (2011-2014), KX450 (2010-2012),\rVN900 (2011-2014), "
      "ZR750 (2010-2012), ZR800 (2013-2014), ZR1000 (2010-2014), ZR1200 (2011-2014), ZX600 "
      "(2010-2014),\rZX636 (2013-2014), ZX1000 (2010), ZX1400 (2010-2011)",
      "BJ250 (2007-2013), ER400 (2011-2013), ER650 (2006-2011), EX250 (2008-2014), EX400 "
      "(2011-2013), EX650 (2006-2011),\rKLE650 (2007-2009), KLX125 (2003-2010), KLX250 "
      "(2006-2010), KX450 (2009), VN900 (2007-2010), VN1500 (2002-2003), \rVN1600 (2003-2008), "
      "VN2000 (2004-2010), VZ1600 (2004-2007), ZR750 (2004-2007), ZR1000 (2003-2006), ZR1200 "
      "(2009-2010),\rZX600 (2003-2009), ZX636 (2003-2006), ZX1000 (2004-2009), ZX1200 "
      "(2000-2006), ZX1400 (2006-2009)",
      "ZR750 (2007-2009), ZR1000 (2007-2009)",
      "VN1500 (1999-2008)",
      "ZG1400 (2007-2009)",
      "ZG1400 (2010-2014), ZX1000 (2011-2014), ZX1400 (2012-2014)",
      "ER650 (2012-2014), EX250 (2013-2014), EX300 (2013-2014), EX400 (2014), EX650 (2012-2014), "
      "KLE650 (2010-2014),\rKLZ1000 (2012-2014), ZG1400 (2010-2014), ZR750 (2010-2012), ZR800 "
      "(2013-2014), ZR1000 (2010-2014), ZX636 (2013-2014),\rZX1000 (2011-2014), ZX1400 "
      "(2010-2014)",
      "ER400 (2011-2013), ER650 (2006-2011), EX400 (2011-2013), EX650 (2006-2011), KLE650 "
      "(2007-2009),\rZG1400 (2007-2009), ZR750 (2007-2009), ZR1000 (2007-2009), ZX1400 "
      "(2006-2009)",
      "KRT750 (2012-2013), KSF450 (2011-2014), KVF750 (2012-2014), RF800 (2014), RT800 (2014)",
      "KAF620 (2009-2014), KRF750 (2008-2014), KSF450 (2007-2010), KVF750 (2008-2011)",
      "JT1500 (2010-2014)",
      "JT1200 (2003-2008), JT1500 (2004-2009)",
  };
}
