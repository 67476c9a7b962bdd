/*
 * Turns a finished InfoReport into one JSON object. toJson passes a single JsonWriter through the
 * helpers in a fixed order, and each helper adds one named member to the top object. The writer
 * holds the current position, so a helper must close whatever it opens, or the members after it
 * land at the wrong level. The edid, opentrack, pointsAt and watch objects are left out when they
 * do not apply; other members are written even when empty or zero.
 */
#include "JsonWriter.h"
#include "Output.h"

namespace holvek::info
{

namespace
{

// An array of plain values (numbers or texts) under name.
template <typename Values> void writeValues(JsonWriter& json, const char* name, const Values& values)
{
    json.beginArray(name);
    // The null key makes each value an unnamed array element. Values is taken by reference, so the
    // fixed arrays keep their length and loop just as a vector does.
    for (const auto& v : values)
        json.value(nullptr, v);
    json.endArray();
}

void writeSettings(JsonWriter& json, const SettingsReport& settings)
{
    json.beginObject("settings");
    json.value("named", settings.named);
    // At this level loaded is a path, empty when no file loaded; inside tried the same key holds a
    // flag for each file.
    json.value("loaded", settings.loadedPath);
    json.beginArray("tried");
    for (const SettingsFileReport& file : settings.tried)
    {
        json.beginObject();
        json.value("path", file.path);
        json.value("source", file.source);
        json.value("loaded", file.loaded);
        json.value("failure", file.failure);
        json.value("reason", file.reason);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

void writeDisplays(JsonWriter& json, const std::vector<DisplayReport>& displays)
{
    json.beginArray("displays");
    for (const DisplayReport& d : displays)
    {
        json.beginObject();
        json.value("index", d.index);
        json.value("id", d.id);
        json.value("name", d.name);
        // Readers have to treat the edid object as optional; its absence is what says that no EDID
        // was read.
        if (d.hasEdid)
        {
            json.beginObject("edid");
            json.value("manufacturer", d.manufacturer);
            json.value("product", d.product);
            json.value("serial", d.serial);
            json.value("name", d.productName);
            json.endObject();
        }
        json.beginObject("resolution");
        json.value("width", d.width);
        json.value("height", d.height);
        json.value("refreshRate", d.refreshRate);
        json.endObject();
        json.beginObject("rectangle");
        json.value("x", d.x);
        json.value("y", d.y);
        json.value("width", d.width);
        json.value("height", d.height);
        json.endObject();
        json.beginObject("placement");
        json.value("fromSettings", d.placementFromSettings);
        // The physical size in metres, unlike the width and height in pixels under resolution and
        // rectangle.
        json.value("width", d.physicalWidth);
        json.value("height", d.physicalHeight);
        writeValues(json, "offset", d.offset);
        writeValues(json, "angle", d.angle);
        json.endObject();
        json.beginObject("stereo");
        json.value("accepted", d.accepted);
        // Written for accepted displays too, so the reason alone does not mean a refusal.
        json.value("reason", d.acceptance);
        json.endObject();
        json.endObject();
    }
    json.endArray();
}

// Joins two lists of the report under one member: the devices with their targets, and the roles,
// which appear as defaults.
void writeTracker(JsonWriter& json, const InfoReport& report)
{
    json.beginObject("tracker");
    json.beginArray("devices");
    for (const DeviceReport& d : report.devices)
    {
        json.beginObject();
        json.value("name", d.name);
        json.value("plugin", d.pluginEntry);
        json.value("path", d.pluginPath);
        json.value("file", d.pluginFile);
        json.value("loaded", d.loaded);
        json.value("reason", d.reason);
        json.value("enabled", d.enabled);
        // The listening address and port have a meaning for opentrack devices only.
        if (d.isOpentrack)
        {
            json.beginObject("opentrack");
            json.value("address", d.listenAddress);
            json.value("port", d.listenPort);
            json.value("warning", d.listenWarning);
            json.endObject();
        }
        json.beginArray("targets");
        for (const TargetReport& t : d.targets)
        {
            json.beginObject();
            json.value("id", t.id);
            json.value("name", t.name);
            json.value("role", t.role);
            json.value("enabled", t.enabled);
            json.value("visible", t.visible);
            json.endObject();
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
    // Roles that are not configured or not resolved are listed as well, so a reader should check
    // resolved before using target and device.
    json.beginArray("defaults");
    for (const RoleReport& r : report.roles)
    {
        json.beginObject();
        json.value("role", r.role);
        json.value("configured", r.configured);
        json.value("target", r.targetName);
        json.value("device", r.deviceName);
        json.value("resolved", r.resolved);
        json.value("reason", r.reason);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

void writeWatch(JsonWriter& json, const InfoReport& report)
{
    json.beginObject("watch");
    // Stated once for the whole watch, since it holds for the angles of all samples.
    json.value("orientation", ORIENTATION_CONVENTION);
    json.beginArray("samples");
    for (const WatchSample& sample : report.watch)
    {
        json.beginObject();
        json.value("time", sample.time);
        json.beginArray("targets");
        for (const WatchedTarget& t : sample.targets)
        {
            json.beginObject();
            json.value("device", t.device);
            json.value("name", t.name);
            json.value("role", t.role);
            json.value("visible", t.visible);
            // The position and angles follow even without a pose, and may then be just the zeros
            // they start with; hasPose tells the two apart.
            json.value("hasPose", t.hasPose);
            // Millimetres here, against metres in the placement of a display, hence the unit in
            // the key.
            writeValues(json, "positionMm", t.position);
            writeValues(json, "yawPitchRollDegrees", t.yawPitchRoll);
            // JsonWriter has no overload for unsigned int, and without the cast the call would be
            // ambiguous between its number and flag overloads.
            json.value("buttons", static_cast<unsigned long>(t.buttons));
            // Display 0 at pixel 0, 0 could be taken for a real hit, so a target that points at no
            // display gets no pointsAt at all.
            if (t.pointsAtDisplay)
            {
                json.beginObject("pointsAt");
                json.value("display", t.displayId);
                json.value("x", t.pixel[0]);
                json.value("y", t.pixel[1]);
                json.endObject();
            }
            json.endObject();
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

} // namespace

std::string toJson(const InfoReport& report)
{
    JsonWriter json;
    json.beginObject();
    writeSettings(json, report.settings);
    writeDisplays(json, report.displays);
    writeTracker(json, report);
    // Without samples the member is missing altogether, rather than present with an empty list.
    if (!report.watch.empty())
        writeWatch(json, report);
    writeValues(json, "log", report.log);
    writeValues(json, "problems", report.problems);
    // The top object has to be closed before the text is taken, or the JSON would lack its last
    // bracket.
    json.endObject();
    return json.text() + "\n";
}

} // namespace holvek::info
