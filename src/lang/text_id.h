#pragma once

#include <cstdint>
#include <optional>

// Every slot of the text store, grouped by the window that owns it, in the store's order. A group
// that a window relabels while open has a refresh flag (TextTable::IsRefreshPending). Comments
// give the English text or what the slot labels.
enum TextId : std::uint16_t {
  // ---- File browser (FileBrowser; reads its texts when it opens) ----
  TX_FB_NO_PERMISSION,          // "You do not have permission to save to this folder."
  TX_FB_FILE_NOT_FOUND,         // "File not found."
  TX_FB_THE_FILE,               // "The file" (overwrite question, before the name)
  TX_FB_ALREADY_EXISTS,         // "already exists.\n\rWould you like to overwrite this file ?"
  TX_FB_OPEN,                   // "Open": caption and OK button in open mode
  TX_FB_FILTER,                 // "Filter:": file-name label in open mode
  TX_FB_FILE_NAME,              // "File name:": file-name label in save and export mode
  TX_FB_SAVE,                   // "Save": OK button in save and export mode
  TX_FB_SAVE_AS,                // "Save as": caption in save mode
  TX_FB_RENAME_TIP,             // "Rename selected file or folder"
  TX_FB_DELETE_TIP,             // "Delete selected file or folder"
  TX_FB_NEW_FOLDER_TIP,         // "Create new folder"
  TX_FB_DRIVE_NOT_AVAILABLE,    // "Drive not available."
  TX_FB_NEW_FOLDER_NAME,        // default name offered for a new folder
  TX_FB_ACCESS_DENIED,          // "Access to the selected file or folder was denied."
  TX_FB_DELETE_FOLDER_CONFIRM,  // "Do you really want to delete the selected folder?"
  TX_FB_DELETE_FILE_CONFIRM,    // "Do you really want to delete the selected file?"
  TX_FB_CANCEL,                 // "Cancel"
  TX_FB_DRIVE,                  // "Drive:"
  TX_FB_PATH,                   // "Path:"
  TX_FB_FILE_TYPE,              // "File type:"

  // ---- Trouble-code descriptions (look up by code number: TroubleCodeTextId) ----
  TX_DTC_NONE,  // entry 0: the empty description of every code without a text
  TX_DTC_P0030,
  TX_DTC_P0064,
  TX_DTC_P0075,
  TX_DTC_P0105,
  TX_DTC_P0107,
  TX_DTC_P0110,
  TX_DTC_P0111,
  TX_DTC_P0112,
  TX_DTC_P0115,
  TX_DTC_P0117,
  TX_DTC_P0120,
  TX_DTC_P0121,
  TX_DTC_P0123,
  TX_DTC_P0130,
  TX_DTC_P0132,
  TX_DTC_P0135,
  TX_DTC_P0136,
  TX_DTC_P0141,
  TX_DTC_P0170,
  TX_DTC_P0201,
  TX_DTC_P0202,
  TX_DTC_P0203,
  TX_DTC_P0204,
  TX_DTC_P0205,
  TX_DTC_P0206,
  TX_DTC_P0207,
  TX_DTC_P0208,
  TX_DTC_P0220,
  TX_DTC_P0223,
  TX_DTC_P0230,
  TX_DTC_P0325,
  TX_DTC_P0335,
  TX_DTC_P0340,
  TX_DTC_P0341,
  TX_DTC_P0351,
  TX_DTC_P0352,
  TX_DTC_P0353,
  TX_DTC_P0354,
  TX_DTC_P0355,
  TX_DTC_P0356,
  TX_DTC_P0357,
  TX_DTC_P0358,
  TX_DTC_P0385,
  TX_DTC_P0410,
  TX_DTC_P0411,
  TX_DTC_P0412,
  TX_DTC_P0443,
  TX_DTC_P0480,
  TX_DTC_P0500,
  TX_DTC_P0505,
  TX_DTC_P0511,
  TX_DTC_P0615,
  TX_DTC_P0720,
  TX_DTC_P0826,
  TX_DTC_P0856,
  TX_DTC_P0858,
  TX_DTC_P0914,
  TX_DTC_P0915,
  TX_DTC_P0916,
  TX_DTC_P1001,
  TX_DTC_P1002,
  TX_DTC_P1101,
  TX_DTC_P1102,
  TX_DTC_P1103,
  TX_DTC_P1104,
  TX_DTC_P1108,
  TX_DTC_P1109,
  TX_DTC_P1110,
  TX_DTC_P1111,
  TX_DTC_P1112,
  TX_DTC_P1113,
  TX_DTC_P1501,
  TX_DTC_P1502,
  TX_DTC_P1503,
  TX_DTC_P1504,
  TX_DTC_P1505,
  TX_DTC_P1506,
  TX_DTC_P1507,
  TX_DTC_P1508,
  TX_DTC_P1509,
  TX_DTC_P1510,
  TX_DTC_P1511,
  TX_DTC_P1512,
  TX_DTC_P1513,
  TX_DTC_P1514,
  TX_DTC_P1515,
  TX_DTC_P1516,
  TX_DTC_P1517,
  TX_DTC_P1518,
  TX_DTC_P1519,
  TX_DTC_P1520,
  TX_DTC_P1521,
  TX_DTC_P1522,
  TX_DTC_P1523,
  TX_DTC_P1524,
  TX_DTC_P1525,
  TX_DTC_P1526,
  TX_DTC_P1527,
  TX_DTC_P1528,
  TX_DTC_P1529,
  TX_DTC_P1530,
  TX_DTC_P1531,
  TX_DTC_P1533,
  TX_DTC_P1534,
  TX_DTC_P1535,
  TX_DTC_P1536,
  TX_DTC_P1537,
  TX_DTC_P1538,
  TX_DTC_P1539,
  TX_DTC_P1540,
  TX_DTC_P1541,
  TX_DTC_P1542,
  TX_DTC_P1543,
  TX_DTC_P1544,
  TX_DTC_P1545,
  TX_DTC_P1546,
  TX_DTC_P1547,
  TX_DTC_P1548,
  TX_DTC_P1549,
  TX_DTC_P1550,
  TX_DTC_P1551,
  TX_DTC_P1552,
  TX_DTC_P1553,
  TX_DTC_P1554,
  TX_DTC_P1601,
  TX_DTC_P1613,
  TX_DTC_P1614,
  TX_DTC_P1617,
  TX_DTC_P1618,
  TX_DTC_P1619,
  TX_DTC_P1625,
  TX_DTC_P1635,
  TX_DTC_P1642,
  TX_DTC_P1643,
  TX_DTC_P1644,
  TX_DTC_P1645,
  TX_DTC_P1652,
  TX_DTC_P1653,
  TX_DTC_P1655,
  TX_DTC_P1701,
  TX_DTC_P2100,
  TX_DTC_P2158,
  TX_DTC_P2226,
  TX_DTC_P2227,
  TX_DTC_P2228,
  TX_DTC_P5011,
  TX_DTC_P5013,
  TX_DTC_P5014,
  TX_DTC_P5017,
  TX_DTC_P5018,
  TX_DTC_P5019,
  TX_DTC_P5021,
  TX_DTC_P5022,
  TX_DTC_P5025,
  TX_DTC_P5035,
  TX_DTC_P5042,
  TX_DTC_P5043,
  TX_DTC_P5044,
  TX_DTC_P5045,
  TX_DTC_P5052,
  TX_DTC_P5053,
  TX_DTC_P5054,
  TX_DTC_P5055,
  TX_DTC_P5057,
  TX_DTC_P5058,
  TX_DTC_P5059,
  TX_DTC_P5071,
  TX_DTC_P5072,
  TX_DTC_P5073,
  TX_DTC_P5074,
  TX_DTC_P5081,
  TX_DTC_P5082,
  TX_DTC_P5083,
  TX_DTC_P5084,
  TX_DTC_P5085,
  TX_DTC_P5086,
  TX_DTC_P5087,
  TX_DTC_P5088,
  TX_DTC_P5089,
  TX_DTC_P5091,
  TX_DTC_P5092,
  TX_DTC_P5093,

  // ---- Unit labels (set from the unit settings by ApplyLanguage) ----
  TX_UNIT_SPEED,        // "Km/h" or "MPH"
  TX_UNIT_TEMPERATURE,  // "°C" or "°F"
  TX_UNIT_PRESSURE,     // "kPa", "mmHg", "inHg" or "psig"
  TX_UNIT_AIRFLOW,      // "g/s" or "lb/min"

  // ---- Main window (session controller, start-up, update check, firmware update) ----
  TX_TITLE,              // window caption; ApplyLanguage appends the version suffix
  TX_TITLE_PLAIN,        // TX_TITLE without the version (About window)
  TX_CLEAR_ERRORS,       // "Clear errors" button
  TX_CONNECT,            // "Connect" button
  TX_NONE,               // "---": empty value marker
  TX_SAVE_AS,            // "Save As..." button
  TX_OPEN,               // "Open..." button
  TX_CLOSE,              // "Close" button (also the About and graph help close buttons)
  TX_EXIT,               // "Exit"
  TX_ERROR_COUNT,        // "Number of error codes:" label
  TX_TAB_ENGINE,         // "Engine" tab
  TX_TAB_ABS,            // "ABS" tab
  TX_TAB_ERROR_CODES,    // "Error codes" tab
  TX_TAB_ERROR_TIMES,    // "Error times" tab
  TX_TAB_ACTIVE_TESTS,   // "Active tests" tab
  TX_TO_FI_ECU,          // "to FI ECU": connection target (from the common defaults)
  TX_TO_ABS_ECU,         // "to ABS ECU": connection target (from the common defaults)
  TX_ABOUT,              // "About": Info button
  TX_HARDWARE_ID,        // "Hardware ID:" label
  TX_HARDWARE_SN,        // "Hardware SN:" label
  TX_ECU_ID,             // "ECU ID:" label
  TX_DISCONNECT,         // "Disconnect": Connect button while connected
  TX_COMM_FAILED,        // "Communication failed" status
  TX_ERROR,              // "Error" message box caption
  TX_COMM_ERROR,         // "Communication error occurred" status
  TX_PAUSE,              // "Pause" (replay)
  TX_PLAY,               // "Play" (replay)
  TX_TIME,               // "Time: " replay position prefix
  TX_SEC,                // " sec" replay position suffix
  TX_HELP,               // "Help": graph help caption
  TX_WRONG_HW_INIT,      // "Wrong hardware initialization!"
  TX_NEW_VERSION,        // new program version question
  TX_ATTENTION,          // "Attention" message box caption
  TX_DOWNLOAD_ERROR,     // download failed message
  TX_CLEAR_CONFIRM,      // "Error codes will be cleared. Continue?"
  TX_BLANK,              // 24 blanks: clears a status line
  TX_NOT_SAVED,          // unsaved session question
  TX_FAQ_UPDATED,        // "FAQ page has been updated."
  TX_NOTE,               // "Note" message box caption
  TX_OFFLINE_MODE,       // "Offline mode" status
  TX_FILE_LOCKED,        // "File is locked by another application."
  TX_FILE_CORRUPTED,     // "File is corrupted, load skipped."
  TX_FW_MUST_UPDATE,     // firmware update question
  TX_INSTALL_CORRUPTED,  // installation files corrupted message
  TX_ERASING,            // "Erasing device"
  TX_FLASHING,           // "Flashing device"
  TX_FW_TERMINATED,      // "Firmware update was terminated. Connect device again."
  TX_WAITING,            // "Waiting for connection"
  TX_FW_DONE,            // "Device Firmware has been updated successfully"
  TX_FW_EMI,             // interference advice after a failed firmware write
  TX_ECU_UNSUPPORTED,    // unsupported ECU message, ends with the support e-mail address
  TX_NO_ERRORS,          // "No error(s)"
  TX_SETTINGS,           // "Settings" button
  TX_GRAPH_VIEW,         // "Graph view" button
  TX_PRINT,              // "Print" button
  TX_MODELS,             // "Models" button
  TX_FAQ,                // "FAQ" button
  TX_DOWNLOADING,        // "Please wait while downloading..."

  // ---- Live data, identifier-polled family (PolledLivePage) ----
  // The 46 check box captions, in check box order (1341..1379, 1387, 1385, 1386, 1388..1391);
  // the first 31 are also the graph channel list of this family (PolledCaption).
  TX_LIVE_ENGINE_SPEED,                  // "Engine speed"
  TX_LIVE_VEHICLE_SPEED,                 // "Vehicle speed"
  TX_LIVE_ATMOSPHERIC_PRESSURE,          // "Atmospheric pressure"
  TX_LIVE_INLET_AIR_PRESSURE,            // "Inlet air pressure"
  TX_LIVE_THROTTLE_ANGLE,                // "Throttle operating angle"
  TX_LIVE_WATER_TEMPERATURE,             // "Water temperature"
  TX_LIVE_INLET_AIR_TEMPERATURE,         // "Inlet air temperature"
  TX_LIVE_BATTERY_VOLTAGE,               // "Battery voltage"
  TX_LIVE_GEAR_POSITION,                 // "Gear position"
  TX_LIVE_ENGINE_STARTING_MODE,          // "Engine starting mode"
  TX_LIVE_SUB_THROTTLE_ANGLE,            // "Sub-throttle valve operating angle"
  TX_LIVE_VEHICLE_DOWN_VOLTAGE,          // "Vehicle-down sensor voltage"
  TX_LIVE_EXHAUST_VALVE_ANGLE,           // "Exhaust valve operating angle"
  TX_LIVE_IGNITION_TIMING_1,             // "Ignition timing for cyl. #1"
  TX_LIVE_IGNITION_TIMING_2,             // "Ignition timing for cyl. #2"
  TX_LIVE_IGNITION_TIMING_3,             // "Ignition timing for cyl. #3"
  TX_LIVE_IGNITION_TIMING_4,             // "Ignition timing for cyl. #4"
  TX_LIVE_INJECTOR_TIME_1,               // "Injector #1 operating time"
  TX_LIVE_INJECTOR_TIME_2,               // "Injector #2 operating time"
  TX_LIVE_INJECTOR_TIME_3,               // "Injector #3 operating time"
  TX_LIVE_INJECTOR_TIME_4,               // "Injector #4 operating time"
  TX_LIVE_INJECTOR_TIME_5,               // "Injector #5 operating time"
  TX_LIVE_INJECTOR_TIME_6,               // "Injector #6 operating time"
  TX_LIVE_INJECTOR_TIME_7,               // "Injector #7 operating time"
  TX_LIVE_INJECTOR_TIME_8,               // "Injector #8 operating time"
  TX_LIVE_STARTER_SWITCH,                // "Starter switch"
  TX_LIVE_CO_ADJUST_1,                   // "CO adjust valve #1"
  TX_LIVE_CO_ADJUST_2,                   // "CO adjust valve #2"
  TX_LIVE_CO_ADJUST_3,                   // "CO adjust valve #3"
  TX_LIVE_CO_ADJUST_4,                   // "CO adjust valve #4"
  TX_LIVE_FUEL_CUT_MODE,                 // "Fuel cut mode"
  TX_LIVE_TOTAL_OPERATING_HOURS,         // "Total operating hours"
  TX_LIVE_OPERATING_HOURS_1,             // "Operating hours at less than 2000"
  TX_LIVE_OPERATING_HOURS_2,             // "Operating hours at 2000-4000"
  TX_LIVE_OPERATING_HOURS_3,             // "Operating hours at 4000-6000"
  TX_LIVE_OPERATING_HOURS_4,             // "Operating hours at 6000-8000"
  TX_LIVE_OPERATING_HOURS_5,             // "Operating hours at 8000-10000"
  TX_LIVE_OPERATING_HOURS_6,             // "Operating hours at 10000-12000"
  TX_LIVE_OPERATING_HOURS_7,             // "Operating hours at 12000-14000"
  TX_LIVE_EMERGENCY_STOP,                // "Emergency Stop"
  TX_LIVE_INTERNAL_CONTROL_2_VOLTAGE,    // "Internal Control #2 Voltage"
  TX_LIVE_INTERNAL_CONTROL_3_VOLTAGE,    // "Internal Control #3 Voltage"
  TX_LIVE_SUPERCHARGER_AIR_PRESSURE,     // "Supercharger Air Pressure"
  TX_LIVE_SUPERCHARGER_AIR_TEMPERATURE,  // "Supercharger Air Temperature"
  TX_LIVE_OIL_TEMPERATURE_SENSOR,        // "Oil Temperature Sensor"
  TX_LIVE_VVT_ANGLE,                     // "VVT Operating Angle"
  TX_LIVE_SELECT_ALL,                    // "Select All" button
  TX_LIVE_UNSELECT_ALL,                  // "Unselect All" button
  TX_LIVE_ON,                            // "ON" value text
  TX_LIVE_OFF,                           // "OFF" value text
  TX_LIVE_NORMAL,                        // "Normal" value text
  TX_LIVE_ABNORMAL,                      // "Abnormal" value text
  TX_LIVE_UNIT_RPM,                      // "RPM"
  TX_LIVE_UNIT_VOLT,                     // "V"
  TX_LIVE_UNIT_EST,                      // "Est." (ignition timing)
  TX_LIVE_UNIT_MS,                       // "ms" (injector time)
  TX_LIVE_UNIT_MICROSECONDS,             // "µs" (CO adjust valves)
  TX_LIVE_UNIT_HOURS,                    // "hrs"
  TX_LIVE_UNIT_SECONDS,                  // "sec"
  TX_LIVE_UNIT_DEGREE,                   // "°" (VVT angle)

  // ---- ABS page (AbsPage) ----
  TX_ABS_COLUMNS,         // "Error No.:,60;Detected failure condition:,800;" (both lists)
  TX_ABS_CURRENT_ERRORS,  // "Current Error(s):"
  TX_ABS_STORED_ERRORS,   // "Stored Error(s):"

  // ---- Error times (ErrorCounterPage): row labels in local identifier order ----
  TX_ET_THROTTLE_SENSOR,                  // LID 39 "Throttle sensor failure"
  TX_ET_INLET_AIR_PRESSURE_SENSOR,        // LID 40 "Inlet air pressure sensor failure"
  TX_ET_INLET_AIR_TEMPERATURE_SENSOR,     // LID 41 "Inlet air temperature sensor failure"
  TX_ET_WATER_TEMPERATURE_SENSOR,         // LID 42 "Water temperature sensor failure"
  TX_ET_ATMOSPHERIC_PRESSURE_SENSOR,      // LID 43 "Atmospheric pressure sensor failure"
  TX_ET_FUEL_PUMP_1,                      // LID 44 "Fuel pump 1# failure"
  TX_ET_CRANKSHAFT_SENSOR_1,              // LID 46 "Crankshaft sensor 1# failure"
  TX_ET_CRANKSHAFT_SENSOR_2,              // LID 47 "Crankshaft sensor 2# failure"
  TX_ET_CAMSHAFT_SENSOR,                  // LID 48 "Camshaft sensor failure"
  TX_ET_VEHICLE_SPEED_SENSOR,             // LID 49 "Vehicle speed sensor failure"
  TX_ET_VEHICLE_DOWN_SENSOR,              // LID 50 "Vehicle-down sensor failure"
  TX_ET_GEAR_POSITION_SENSOR,             // LID 51 "Gear position sensor failure"
  TX_ET_INJECTOR_1,                       // LID 52 "Injector 1# failure"
  TX_ET_INJECTOR_2,                       // LID 53 "Injector 2# failure"
  TX_ET_INJECTOR_3,                       // LID 54 "Injector 3# failure"
  TX_ET_INJECTOR_4,                       // LID 55 "Injector 4# failure"
  TX_ET_INJECTOR_5,                       // LID 56 "Injector 5# failure"
  TX_ET_INJECTOR_6,                       // LID 57 "Injector 6# failure"
  TX_ET_INJECTOR_7,                       // LID 58 "Injector 7# failure"
  TX_ET_INJECTOR_8,                       // LID 59 "Injector 8# failure"
  TX_ET_IGNITION_COIL_1,                  // LID 60 "Ignition coil 1# failure"
  TX_ET_IGNITION_COIL_2,                  // LID 61 "Ignition coil 2# failure"
  TX_ET_IGNITION_COIL_3,                  // LID 62 "Ignition coil 3# failure"
  TX_ET_IGNITION_COIL_4,                  // LID 63 "Ignition coil 4# failure"
  TX_ET_ANTI_THEFT,                       // LID 65 "Anti-theft detection times"
  TX_ET_ALARM,                            // LID 66 "Alarm detection times"
  TX_ET_INTERNAL_CONTROL_2,               // LID 67 "Internal control 2#"
  TX_ET_SUB_THROTTLE_SENSOR,              // LID 92 "Sub-throttle sensor failure"
  TX_ET_SUB_THROTTLE_ACTUATOR,            // LID 93 "Sub-throttle actuator failure"
  TX_ET_AIR_SWITCH_VALVE,                 // LID 99 "Air switch valve failure"
  TX_ET_NON_REGISTERED_KEY,               // LID 100 "Non registered key detecting"
  TX_ET_IMMOBILIZER_AMPLIFIER,            // LID 101 "Immobilizer amplifier failure"
  TX_ET_EXHAUST_VALVE_SENSOR,             // LID 103 "Exhaust valve sensor failure"
  TX_ET_EXHAUST_VALVE_ACTUATOR,           // LID 104 "Exhaust valve actuator failure"
  TX_ET_MAIN_RELAY,                       // LID 105 "Main relay failure"
  TX_ET_FUEL_PUMP_RELAY_OPEN,             // LID 108 "Fuel pump relay circuit open"
  TX_ET_FUEL_PUMP_RELAY_STICKING,         // LID 109 "Fuel pump relay sticking"
  TX_ET_O2_SENSOR_1,                      // LID 110 "O2 sensor 1# failure"
  TX_ET_O2_SENSOR_1_HEATER,               // LID 111 "O2 sensor 1# heater failure"
  TX_ET_O2_SENSOR_2,                      // LID 112 "O2 sensor 2# failure"
  TX_ET_O2_SENSOR_2_HEATER,               // LID 113 "O2 sensor 2# heater failure"
  TX_ET_CANNOT_START_WARNING,             // LID 114 "Warning frequency cannot be started"
  TX_ET_CAMSHAFT_SENSOR_2,                // LID 115 "Camshaft sensor #2 Failure"
  TX_ET_VVT_VALVE,                        // LID 116 "VVT valve Failure"
  TX_ET_FRONT_TPMS_SENSOR,                // LID 117 "Front TPMS Sensor Failure"
  TX_ET_REAR_TPMS_SENSOR,                 // LID 118 "Rear TPMS Sensor Failure"
  TX_ET_STEERING_LOCK_COMMUNICATION,      // LID 119 "Steering Lock Communication Errors"
  TX_ET_FI_ECU_COMMUNICATION,             // LID 120 "FI ECU Communication Errors"
  TX_ET_STEERING_LOCK_CERTIFICATION,      // LID 121 "Steering lock ECU certification failed"
  TX_ET_DECOMPRESSION_SOLENOID,           // LID 122 "Decompression Solenoid Failure"
  TX_ET_STARTER_MOTOR_RELAY,              // LID 123 "Starter Motor Relay Failure"
  TX_ET_FI_ECU_ID_CONFIRMATION,           // LID 138 "FI ECU ID confirmation failed"
  TX_ET_STEERING_LOCK,                    // LID 139 "Steering Lock Failure"
  TX_ET_SUPERCHARGER_PRESSURE_SENSOR,     // LID 142 "Supercharger Air Pressure Sensor Failure"
  TX_ET_SUPERCHARGER_TEMPERATURE_SENSOR,  // LID 143 "Supercharger Air Temperature Sensor Failure"
  TX_ET_OIL_PRESSURE_SWITCH,              // LID 147 "Oil Pressure Switch Failure"
  TX_ET_STEERING_SWITCH,                  // LID 148 "Steering Switch Failure"
  TX_ET_HIGH_WATER_TEMPERATURE,           // LID 149 "High Engine Water Temperature Warnings"
  TX_ET_HIGH_OIL_TEMPERATURE,             // LID 150 "High Engine Oil Temperature Warnings"
  TX_ET_LOW_OIL_PRESSURE,                 // LID 151 "Low Engine Oil Pressure Warnings"
  TX_ET_RADIATOR_FAN_RELAY,               // LID 155 "Radiator Fan Relay Failure"
  TX_ET_VVT_MALFUNCTION,                  // LID 157 "VVT Malfunction Times"
  TX_ET_TRIM_POSITION_SENSOR,             // LID 161 "Trim Position Sensor Failure"
  TX_ET_SYSTEM_RELAY,                     // LID 163 "System Relay Failure"
  TX_ET_OIL_TEMPERATURE_SENSOR,           // LID 164 "Oil Temperature Sensor Failure"
  TX_ET_ENGINE_TEMPERATURE_SENSOR,        // LID 166 "Engine Temperature Sensor Failure"
  TX_ET_ISC_STEPPER_MOTOR,                // LID 185 "ISC Stepper Motor Failure"
  TX_ET_UNIT,                             // "time(s)": unit word of every row

  // ---- Active tests (ActiveTestPage) ----
  TX_AT_IS_RUNNING,              // "is running" (message after the test caption)
  TX_AT_CANNOT_EXECUTE,          // "can not be executed"
  TX_AT_ERROR,                   // "Error": caption of the refusal message
  TX_AT_START,                   // "Start": the 23 buttons
  TX_AT_INJECTOR_1,              // test 5 "Injector #1 Test"
  TX_AT_INJECTOR_2,              // test 6 "Injector #2 Test"
  TX_AT_INJECTOR_3,              // test 7 "Injector #3 Test"
  TX_AT_INJECTOR_4,              // test 8 "Injector #4 Test"
  TX_AT_INJECTOR_5,              // test 9 "Injector #5 Test"
  TX_AT_INJECTOR_6,              // test 10 "Injector #6 Test"
  TX_AT_INJECTOR_7,              // test 11 "Injector #7 Test"
  TX_AT_INJECTOR_8,              // test 12 "Injector #8 Test"
  TX_AT_IGNITION_COIL_1,         // test 13 "Ignition Coil #1 Test"
  TX_AT_IGNITION_COIL_2,         // test 14 "Ignition Coil #2 Test"
  TX_AT_IGNITION_COIL_3,         // test 15 "Ignition Coil #3 Test"
  TX_AT_IGNITION_COIL_4,         // test 16 "Ignition Coil #4 Test"
  TX_AT_SECOND_AIR_SOLENOID,     // test 17 "Second Air Solenoid Test"
  TX_AT_EXHAUST_VALVE_ACTUATOR,  // test 18 "Exhaust Valve Actuator Test"
  TX_AT_FUEL_PUMP,               // test 19 "Fuel Pump Test"
  TX_AT_SUB_THROTTLE_ACTUATOR,   // test 20 "Sub-throttle Actuator Test"
  TX_AT_ISC_VALVE,               // test 21 "ISC Valve Test"
  TX_AT_DECOMPRESSION_SOLENOID,  // test 22 "Decompression Solenoid Test"
  TX_AT_OCV_SOLENOID,            // test 23 "OCV Solenoid Test"
  TX_AT_DCP_OPERATION,           // test 24 "DCP Operation"
  TX_AT_RADIATOR_FAN,            // test 25 "Radiator Fan Test"
  TX_AT_ETV_OPERATING,           // test 26 "ETV Operating"
  TX_AT_AIR_INTAKE_SOLENOID,     // test 27 "Air Intake Solenoid Valve test"

  // ---- Trouble codes with freeze frames (FreezeFramePage) ----
  TX_FREEZE_CODE_COLUMNS,  // "Error No.:,60;Detected failure condition:" (the page appends a width)
  TX_FREEZE_FRAME_COLUMNS,   // freeze-frame column layout, nine columns
  TX_FREEZE_TPS,             // "TPS(°)"
  TX_FREEZE_IAP,             // "IAP(mmHg)"
  TX_FREEZE_ET,              // "ET(°C)"
  TX_FREEZE_IAT,             // "IAT(°C)"
  TX_FREEZE_AP,              // "AP(mmHg)"
  TX_FREEZE_ES,              // "ES(rpm)"
  TX_FREEZE_BV,              // "BV(V)"
  TX_FREEZE_GP,              // "GP"
  TX_FREEZE_VSS,             // "VSS(km/h)"
  TX_FREEZE_CURRENT_ERRORS,  // "Current Error(s):" (also the report caption)
  TX_FREEZE_STORED_ERRORS,   // "Stored Error(s):"
  TX_FREEZE_FIRST_ERROR,     // "First Error:"
  TX_FREEZE_SECOND_ERROR,    // "Second Error:"
  TX_FREEZE_THIRD_ERROR,     // "Third Error:"

  // ---- Live data, item-list family (ItemListLivePage) ----
  // The 46 parameter captions in slot order (slot = position in the parameter mask); slots
  // 0..27 are also the graph channel list of this family (ItemListLiveCaption).
  TX_ITEM_ENGINE_SPEED,                 // 0 "Engine Speed"
  TX_ITEM_THROTTLE_ANGLE,               // 1 "Throttle operating angle"
  TX_ITEM_INLET_AIR_PRESSURE,           // 2 "Inlet Air Pressure"
  TX_ITEM_WATER_TEMPERATURE,            // 3 "Water Temperature"
  TX_ITEM_INLET_AIR_TEMPERATURE,        // 4 "Inlet Air Temperature"
  TX_ITEM_ATMOSPHERIC_PRESSURE,         // 5 "Atmospheric Pressure"
  TX_ITEM_BATTERY_VOLTAGE,              // 6 "Battery Voltage"
  TX_ITEM_OIL_TEMPERATURE,              // 7 "Oil Temperature"
  TX_ITEM_ENGINE_STOPPED,               // 8 "Engine Stopped"
  TX_ITEM_INJECTOR_1_TIME,              // 9 "Injector #1 On Time"
  TX_ITEM_INJECTOR_2_TIME,              // 10 "Injector #2 On Time"
  TX_ITEM_IGNITION_TIMING_1,            // 11 "Ignition Timing for Cylinder #1"
  TX_ITEM_IGNITION_TIMING_2,            // 12 "Ignition Timing for Cylinder #2"
  TX_ITEM_ISC_DUTY_CYCLE,               // 13 "ISC Duty Cycle"
  TX_ITEM_INJECTOR_3_TIME,              // 14 "Injector #3 On Time"
  TX_ITEM_INJECTOR_4_TIME,              // 15 "Injector #4 On Time"
  TX_ITEM_STARTER_SWITCH,               // 16 "Starter Switch"
  TX_ITEM_EMERGENCY_STOP,               // 17 "Engine Emergency Stop"
  TX_ITEM_VOLUMETRIC_COEFFICIENT_1,     // 18 "#1 Volumetric Coefficient"
  TX_ITEM_VOLUMETRIC_COEFFICIENT_2,     // 19 "#2 Volumetric Coefficient"
  TX_ITEM_WARM_UP_COEFFICIENT,          // 20 "Warm-up Coefficient"
  TX_ITEM_BOOST_PRESSURE_1,             // 21 "Simulated Boost Pressure #1"
  TX_ITEM_BOOST_PRESSURE_2,             // 22 "Simulated Boost Pressure #2"
  TX_ITEM_IGNITION_TIMING_B1,           // 23 "Ignition Timing for Cylinder #1" (second set)
  TX_ITEM_IGNITION_TIMING_B2,           // 24 "Ignition Timing for Cylinder #2" (second set)
  TX_ITEM_IGNITION_TIMING_B3,           // 25 "Ignition Timing for Cylinder #3"
  TX_ITEM_IGNITION_TIMING_B4,           // 26 "Ignition Timing for Cylinder #4"
  TX_ITEM_GEAR_POSITION,                // 27 "Gear Position"
  TX_ITEM_INLET_AIR_TEMP_COEFFICIENT,   // 28 "Inlet Air Temperature Coefficient"
  TX_ITEM_START_INCREASE_COEFFICIENT,   // 29 "Increase Coefficient Just after Starting"
  TX_ITEM_OPERATING_TIME_1,             // 30 "Operating Time at less than 1000 rpm"
  TX_ITEM_OPERATING_TIME_2,             // 31 "Operating Time at 1000-2000 rpm"
  TX_ITEM_OPERATING_TIME_3,             // 32 "Operating Time at 2000-3000 rpm"
  TX_ITEM_OPERATING_TIME_4,             // 33 "Operating Time at 3000-4000 rpm"
  TX_ITEM_OPERATING_TIME_5,             // 34 "Operating Time at 4000-5000 rpm"
  TX_ITEM_OPERATING_TIME_6,             // 35 "Operating Time at 5000-6000 rpm"
  TX_ITEM_OPERATING_TIME_7,             // 36 "Operating Time at 6000-7000 rpm"
  TX_ITEM_OPERATING_TIME_8,             // 37 "Operating Time at 7000 rpm or more"
  TX_ITEM_TOTAL_OPERATING_HOURS,        // 38 "Total Operating Hours"
  TX_ITEM_DJ_AIR_TEMP_COEFFICIENT,      // 39 "D-J Intake Air Temperature Coefficient"
  TX_ITEM_AN_AIR_TEMP_COEFFICIENT,      // 40 "a-N Intake Air Temperature Coefficient"
  TX_ITEM_MIXTURE_COEFFICIENT_1,        // 41 "#1 Air Fuel Mixture Ratio Coefficient"
  TX_ITEM_MIXTURE_COEFFICIENT_2,        // 42 "#2 Air Fuel Mixture Ratio Coefficient"
  TX_ITEM_DJ_AIR_PRESSURE_COEFFICIENT,  // 43 "D-J Intake Air Pressure Coefficient"
  TX_ITEM_AN_AIR_PRESSURE_COEFFICIENT,  // 44 "a-N Intake Air Pressure Coefficient"
  TX_ITEM_ACCELERATION_COEFFICIENTS,    // 45 "Coefficients when Accelerated and Decelerated"
  TX_ITEM_SELECT_ALL,                   // "Select All" button
  TX_ITEM_UNSELECT_ALL,                 // "Unselect All" button
  TX_ITEM_ON,                           // "ON" value text
  TX_ITEM_OFF,                          // "OFF" value text
  TX_ITEM_UNIT_RPM,                     // "RPM"
  TX_ITEM_UNIT_VOLT,                    // "V"
  TX_ITEM_UNIT_MICROSECONDS,            // "µs"
  TX_ITEM_UNIT_BTDC,                    // "BTDC"
  TX_ITEM_UNIT_PERCENT,                 // "%"
  TX_ITEM_UNIT_SECONDS,                 // "sec"
  TX_ITEM_UNIT_HOURS,                   // "hrs"

  // ---- Trouble codes and error counters, item-list family (ItemListCodesPage) ----
  TX_ITEM_CODES_FAILURE_COLUMNS,   // "Detected current failure(s):,540;"
  TX_ITEM_CODES_SNAPSHOT_COLUMNS,  // snapshot column layout, nine columns
  TX_ITEM_CODES_TIMES,             // "times": unit word of the counter rows
  // Counter row labels, counter index 1..18 (KdsCounterLabel).
  TX_ITEM_CODES_COUNT_THROTTLE_SENSOR,        // 1 "Throttle Sensor Failure(s)"
  TX_ITEM_CODES_COUNT_INLET_PRESSURE_SENSOR,  // 2 "Inlet Air Pressure Sensor Failure(s)"
  TX_ITEM_CODES_COUNT_INLET_TEMP_SENSOR,      // 3 "Inlet Air Temperature Sensor Failure(s)"
  TX_ITEM_CODES_COUNT_WATER_TEMP_SENSOR,      // 4 "Water Temperature Sensor"
  TX_ITEM_CODES_COUNT_ATMOSPHERIC_SENSOR,     // 5 "Atmospheric Pressure Sensor"
  TX_ITEM_CODES_COUNT_CRANKSHAFT_SENSOR_1,    // 6 "Crankshaft Sensor #1 Failure(s)"
  TX_ITEM_CODES_COUNT_CRANKSHAFT_SENSOR_2,    // 7 "Crankshaft Sensor #2 Failure(s)"
  TX_ITEM_CODES_COUNT_CAMSHAFT_SENSOR,        // 8 "Camshaft Sensor Failure(s)"
  TX_ITEM_CODES_COUNT_VEHICLE_SPEED_SENSOR,   // 9 "Vehicle Speed Sensor Failure(s)"
  TX_ITEM_CODES_COUNT_VEHICLE_DOWN_SENSOR,    // 10 "Vehicle-Down Sensor Failure(s)"
  TX_ITEM_CODES_COUNT_INJECTOR_1,             // 11 "Injector #1 Failure(s)"
  TX_ITEM_CODES_COUNT_INJECTOR_2,             // 12 "Injector #2 Failure(s)"
  TX_ITEM_CODES_COUNT_INJECTOR_3,             // 13 "Injector #3 Failure(s)"
  TX_ITEM_CODES_COUNT_INJECTOR_4,             // 14 "Injector #4 Failure(s)"
  TX_ITEM_CODES_COUNT_FUEL_PUMP,              // 15 "Fuel Pump Failure(s)"
  TX_ITEM_CODES_COUNT_IGNITION_COIL_1,        // 16 "Ignition Coil #1 Failure(s)"
  TX_ITEM_CODES_COUNT_IGNITION_COIL_2,        // 17 "Ignition Coil #2 Failure(s)"
  TX_ITEM_CODES_COUNT_INTERNAL_CONTROL_1,     // 18 "Internal Control 1"
  // Current-failure texts (one slot per distinct text; the page maps bits to them).
  TX_ITEM_CODES_FAIL_VEHICLE_SPEED_SENSOR,       // "Vehicle Speed Sensor"
  TX_ITEM_CODES_FAIL_INJECTOR_1,                 // "Injector #1"
  TX_ITEM_CODES_FAIL_INJECTOR_2,                 // "Injector #2"
  TX_ITEM_CODES_FAIL_INJECTOR_3,                 // "Injector #3"
  TX_ITEM_CODES_FAIL_INJECTOR_4,                 // "Injector #4"
  TX_ITEM_CODES_FAIL_FUEL_PUMP,                  // "Fuel Pump"
  TX_ITEM_CODES_FAIL_IGNITION_COIL_1,            // "Ignition Coil #1"
  TX_ITEM_CODES_FAIL_IGNITION_COIL_2,            // "Ignition Coil #2"
  TX_ITEM_CODES_FAIL_IGNITION_COIL_3,            // "Ignition Coil #3"
  TX_ITEM_CODES_FAIL_IGNITION_COIL_4,            // "Ignition Coil #4"
  TX_ITEM_CODES_FAIL_INTERNAL_CONTROL_2,         // "Internal Control 2"
  TX_ITEM_CODES_FAIL_INTERNAL_CONTROL_SENSOR_1,  // "Internal Control Sensor 1"
  TX_ITEM_CODES_FAIL_THROTTLE_SENSOR,            // "Throttle Sensor"
  TX_ITEM_CODES_FAIL_INLET_PRESSURE_SENSOR,      // "Inlet Pressure Sensor"
  TX_ITEM_CODES_FAIL_INLET_AIR_TEMP_SENSOR,      // "Inlet Air Temperature Sensor"
  TX_ITEM_CODES_FAIL_WATER_TEMP_SENSOR,          // "Water Temperature Sensor"
  TX_ITEM_CODES_FAIL_ATMOSPHERIC_SENSOR,         // "Atmospheric Pressure Sensor"
  TX_ITEM_CODES_FAIL_CRANKSHAFT_SENSOR,          // "Crankshaft Sensor"
  TX_ITEM_CODES_FAIL_CRANKSHAFT_SENSOR_1,        // "Crankshaft Sensor #1"
  TX_ITEM_CODES_FAIL_CRANKSHAFT_SENSOR_2,        // "Crankshaft Sensor #2"
  TX_ITEM_CODES_FAIL_VEHICLE_DOWN_SENSOR,        // "Vehicle-Down Sensor"
  TX_ITEM_CODES_FAIL_CAMSHAFT_POSITION_SENSOR,   // "Camshaft Position Sensor"
  TX_ITEM_CODES_FAIL_GEAR_POSITION_SENSOR,       // "Gear Position Sensor"
  TX_ITEM_CODES_FAIL_FUEL_PUMP_RELAY_CLOSED,     // "Fuel Pump Relay Closed"
  TX_ITEM_CODES_FAIL_FUEL_PUMP_RELAY_OPEN,       // "Fuel Pump Relay Open"
  TX_ITEM_CODES_FAIL_OIL_OVERHEAT_WARNING,       // "Over Heat Oil Temperature Warning"
  TX_ITEM_CODES_FAIL_IGNITION_1_4,               // "Ignition #1 / #4"
  TX_ITEM_CODES_FAIL_IGNITION_2_3,               // "Ignition #2 / #3"
  TX_ITEM_CODES_FAIL_OVERHEAT_WARNING,           // "Over Heat Warning"
  TX_ITEM_CODES_FAIL_OIL_PRESSURE_WARNING,       // "Oil Pressure Warning"
  TX_ITEM_CODES_FAIL_OIL_TEMP_SENSOR,            // "Oil Temperature Sensor"
  TX_ITEM_CODES_FAIL_CRANKSHAFT_ANGLE_SENSOR,    // "Crankshaft Angle Sensor"
  TX_ITEM_CODES_FAIL_CAMSHAFT_ANGLE_SENSOR,      // "Camshaft Angle Sensor"

  // ---- About window (AboutWindow; its close button uses TX_CLOSE) ----
  TX_ABOUT_CAPTION,  // "About"
  TX_ABOUT_NOTICE,   // legal notice line with the maker's name
  TX_ABOUT_WEB,      // the maker's web address, shown as a link
  TX_ABOUT_TEXT,     // product description, paragraphs separated by "\r\n \r\n"

  // ---- Models window (ModelsWindow; reads its texts when it opens) ----
  TX_MODELS_CAPTION,        // "Models"
  TX_MODELS_CLOSE,          // "Close"
  TX_MODELS_MOTO_FI,        // "MOTORCYCLES - FI ECU:"
  TX_MODELS_MOTO_ABS,       // "MOTORCYCLES - ABS ECU:"
  TX_MODELS_ATV_FI,         // "ATVS - FI ECU:"
  TX_MODELS_JET_SKI_FI,     // "JET SKIS - FI ECU:"
  TX_MODELS_WITHOUT_CABLE,  // "Without AP cable:"
  TX_MODELS_CABLE_C1,       // "via cable C1:"
  TX_MODELS_CABLE_C2,       // "via cable C2:"
  TX_MODELS_CABLE_C3,       // "via cable C3:"
  TX_MODELS_CABLE_C4,       // "via cable C4 (*):"
  TX_MODELS_CABLE_C5,       // "via cable C5 (*):"
  TX_MODELS_CABLE_C6,       // "via cable C6 (*):"
  TX_MODELS_NOTE,           // "*: This AP cable is not included ..." (a common default)
  // The twelve model lists, the same in every language ("\r" separates lines).
  TX_MODELS_LIST_1,
  TX_MODELS_LIST_2,
  TX_MODELS_LIST_3,
  TX_MODELS_LIST_4,
  TX_MODELS_LIST_5,
  TX_MODELS_LIST_6,
  TX_MODELS_LIST_7,
  TX_MODELS_LIST_8,
  TX_MODELS_LIST_9,
  TX_MODELS_LIST_10,
  TX_MODELS_LIST_11,
  TX_MODELS_LIST_12,

  // ---- Settings window (SettingsWindow) ----
  TX_SET_CAPTION,            // "Settings"
  TX_SET_SPEED,              // "Speed:"
  TX_SET_TEMPERATURE,        // "Temperature:"
  TX_SET_PRESSURE,           // "Pressure:"
  TX_SET_AIRFLOW,            // "Airflow:"
  TX_SET_LANGUAGE,           // "Language:"
  TX_SET_HIGHLIGHT_PERIOD,   // "Highlighting period (sec):"
  TX_SET_KMH,                // "Km/h"   speed list, position 0
  TX_SET_MPH,                // "MPH"    position 1
  TX_SET_CELSIUS,            // "°C"     temperature list, position 0
  TX_SET_FAHRENHEIT,         // "°F"     position 1
  TX_SET_KPA,                // "kPa"    pressure list, position 0
  TX_SET_MMHG,               // "mmHg"   position 1
  TX_SET_INHG,               // "inHg"   position 2
  TX_SET_PSIG,               // "psig"   position 3
  TX_SET_GRAMS_PER_SECOND,   // "g/s"    airflow list, position 0
  TX_SET_POUNDS_PER_MINUTE,  // "lb/min" position 1
  TX_SET_OK,                 // "Ok" (a common default)
  TX_SET_CANCEL,             // "Cancel" (a common default)

  // ---- Graph view and graph help (GraphWindow, GraphHelpWindow; one refresh flag) ----
  TX_GRAPH_CAPTION,     // "Graph view"
  TX_GRAPH_MINIMUM,     // "Minimum:"
  TX_GRAPH_MAXIMUM,     // "Maximum:"
  TX_GRAPH_ACTUAL,      // "Actual:"
  TX_GRAPH_PAUSE,       // "Pause"
  TX_GRAPH_RESUME,      // "Resume"
  TX_GRAPH_RESET_VIEW,  // "Reset view"
  TX_GRAPH_EXPORT,      // "Export" (also the file browser's caption in export mode)
  TX_GRAPH_HELP_TEXT,   // the help window's text

  kTextIdCount
};

// The store's groups, in the store's order. Each is owned by one window or list of texts.
enum class TextGroup : std::uint8_t {
  FileBrowser,
  TroubleCodes,
  Units,
  MainWindow,
  LiveData,       // PolledLivePage
  Abs,            // AbsPage
  ErrorCounters,  // ErrorCounterPage
  ActiveTests,    // ActiveTestPage
  FreezeFrames,   // FreezeFramePage
  ItemListLive,   // ItemListLivePage
  ItemListCodes,  // ItemListCodesPage
  About,          // AboutWindow
  Models,         // ModelsWindow
  Settings,       // SettingsWindow
  Graph,          // GraphWindow and GraphHelpWindow
};
inline constexpr int kTextGroupCount = 15;

TextGroup GroupOf(TextId id);

// The slot holding the description of trouble code `number` (the decimal code number, as in
// P0115 -> 115), or nullopt for a number without a text.
std::optional<TextId> TroubleCodeTextId(int number);

inline constexpr int kPolledCaptionCount = 46;
inline constexpr int kPolledChannelCount = 31;
inline constexpr int kItemListLiveCaptionCount = 46;
inline constexpr int kItemListLiveChannelCount = 28;

// Caption of check box i of PolledLivePage (0..45, in the order above); channel i of its graph
// list.
constexpr TextId PolledCaption(int index) {
  return static_cast<TextId>(TX_LIVE_ENGINE_SPEED + index);
}
// Caption of ItemListLivePage parameter slot 0..45; channel i of its graph list.
constexpr TextId ItemListLiveCaption(int slot) {
  return static_cast<TextId>(TX_ITEM_ENGINE_SPEED + slot);
}
// Row label of ItemListCodesPage counter index 1..18.
constexpr TextId KdsCounterLabel(int index) {
  return static_cast<TextId>(TX_ITEM_CODES_COUNT_THROTTLE_SENSOR + index - 1);
}
// Caption of active test index 5..27.
constexpr TextId ActiveTestCaption(int index) {
  return static_cast<TextId>(TX_AT_INJECTOR_1 + index - 5);
}

static_assert(PolledCaption(kPolledCaptionCount - 1) == TX_LIVE_VVT_ANGLE);
static_assert(PolledCaption(kPolledChannelCount - 1) == TX_LIVE_FUEL_CUT_MODE);
static_assert(ItemListLiveCaption(kItemListLiveCaptionCount - 1) ==
              TX_ITEM_ACCELERATION_COEFFICIENTS);
static_assert(ItemListLiveCaption(kItemListLiveChannelCount - 1) == TX_ITEM_GEAR_POSITION);
static_assert(KdsCounterLabel(18) == TX_ITEM_CODES_COUNT_INTERNAL_CONTROL_1);
static_assert(ActiveTestCaption(27) == TX_AT_AIR_INTAKE_SOLENOID);
