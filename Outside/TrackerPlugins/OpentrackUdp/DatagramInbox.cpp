/*
 * Sorts datagrams into one pending pose, running counts and a short queue of log notes. receive
 * first decides whether the sender may be heard, then parses, and only a valid datagram can change
 * the followed sender or the pose. takeNewest and takeNotes hand out results and clear them, while
 * the counts keep growing.
 */
#include "DatagramInbox.h"

namespace holvek::opentrack
{

DatagramInbox::DatagramInbox(double senderTimeout)
    : m_senderTimeout(senderTimeout), m_hasNamed(false), m_hasFollowed(false), m_followedArrival(0.0),
      m_hasNewest(false), m_newest{}, m_newestArrival(0.0), m_counts{}, m_ignored(0), m_namedOtherCount(0), m_notes{},
      m_noteCount(0)
{
}

void DatagramInbox::restart()
{
    m_hasNamed = false;
    m_hasFollowed = false;
    m_hasNewest = false;
    m_namedOtherCount = 0;
    m_noteCount = 0;
}

void DatagramInbox::followOnly(const UdpEndpoint& named)
{
    m_hasNamed = true;
    m_named = named;
}

bool DatagramInbox::isFollowedLive(double arrival) const
{
    return m_hasFollowed && arrival - m_followedArrival <= m_senderTimeout;
}

bool DatagramInbox::wasNamed(const UdpEndpoint& sender) const
{
    for (int i = 0; i < m_namedOtherCount; ++i)
        if (m_namedOthers[i] == sender)
            return true;
    return false;
}

void DatagramInbox::receive(const unsigned char* data, std::size_t size, bool tooLong, const UdpEndpoint& from,
                            double arrival)
{
    // A named sender shuts out the rest however long it stays silent. Otherwise the hold lapses:
    // with a time-out of 2 and the last valid datagram at 10, another sender is ignored up to 12
    // and considered at 12.5.
    const bool fromOther = m_hasNamed ? !isNamedSender(m_named, from) : isFollowedLive(arrival) && from != m_followed;
    if (fromOther)
    {
        ++m_ignored;
        if (!wasNamed(from) && m_namedOtherCount < MAX_NAMED_OTHER_SENDERS)
        {
            m_namedOthers[m_namedOtherCount++] = from;
            note(Note{Note::OTHER_SENDER, DATAGRAM_ACCEPTED, size, tooLong, from, m_hasNamed ? m_named : m_followed,
                      true});
        }
        return;
    }
    OpentrackPose pose{};
    // An oversized datagram may come with null data, so it must not reach the parser.
    const DatagramStatus status = tooLong ? DATAGRAM_WRONG_SIZE : parseDatagram(data, size, pose);
    // The counts outlive restart, so a refusal status is noted at most once per inbox, not once
    // per listening period.
    if (m_counts[status]++ == 0 && status != DATAGRAM_ACCEPTED)
        note(Note{Note::DROPPED, status, size, tooLong, from, m_followed, m_hasFollowed});
    if (status != DATAGRAM_ACCEPTED)
        return;
    if (!m_hasFollowed || from != m_followed)
    {
        note(Note{Note::NOW_FOLLOWING, status, size, tooLong, from, m_followed, m_hasFollowed});
        m_hasFollowed = true;
        m_followed = from;
    }
    // Refused datagrams never get here, so a followed sender that sends only malformed ones still
    // times out.
    m_followedArrival = arrival;
    m_newest = pose;
    m_newestArrival = arrival;
    m_hasNewest = true;
}

bool DatagramInbox::takeNewest(OpentrackPose& pose, double& arrival)
{
    if (!m_hasNewest)
        return false;
    pose = m_newest;
    arrival = m_newestArrival;
    m_hasNewest = false;
    return true;
}

int DatagramInbox::takeNotes(Note* out, int max)
{
    const int taken = m_noteCount < max ? m_noteCount : max;
    for (int i = 0; i < taken; ++i)
        out[i] = m_notes[i];
    m_noteCount = 0;
    return taken;
}

void DatagramInbox::note(const Note& entry)
{
    // A capture that comes late loses the entries beyond the last slots, never the counts.
    if (m_noteCount < MAX_PENDING_NOTES)
        m_notes[m_noteCount++] = entry;
}

} // namespace holvek::opentrack
