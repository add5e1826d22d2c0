/**
 * Experience events: which arenas earn more now, and by how much. The server names up to two
 * running ones (the event and an "also" event), each for one arena (0 for every arena) until
 * its end (Unix seconds); `pct` gives the multiplier in hundredths where it is not whole.
 */

/** @param {number} multiplier @param {number} pct */
const factorOf = (multiplier, pct) => (pct > 0 ? pct / 100 : multiplier);

/**
 * The running events of the server's record.
 * @param {any} event
 * @param {number} nowMs
 * @returns {{ factor: number, arenaId: number, arenaName: string, label: string, endsAt: number }[]}
 */
export function runningExpEvents(event, nowMs) {
  if (!event) return [];
  const events = [
    { factor: factorOf(event.multiplier ?? 0, event.pct ?? 0), arenaId: event.arenaId ?? 0, arenaName: event.arenaName ?? '', label: event.label ?? '', endsAt: event.endsAt ?? 0 },
    { factor: factorOf(event.alsoMultiplier ?? 0, event.alsoPct ?? 0), arenaId: event.alsoArenaId ?? 0, arenaName: event.alsoArenaName ?? '', label: event.label ?? '', endsAt: event.alsoEndsAt ?? 0 },
  ];
  return events.filter((entry) => entry.factor > 1 && entry.endsAt * 1000 > nowMs);
}

/** The multiplier of an arena's experience now, or 0 when no event runs there. @param {any} event @param {number} arenaId @param {number} nowMs */
export function expFactorFor(event, arenaId, nowMs) {
  const here = runningExpEvents(event, nowMs).filter((entry) => entry.arenaId === 0 || entry.arenaId === arenaId);
  return here.length === 0 ? 0 : Math.max(...here.map((entry) => entry.factor));
}

/** The arena card's tag. @param {number} factor */
export const expTagText = (factor) => `${Math.round(factor * 100) / 100}× XP`;

/** The study's banner line, or "" when none runs. @param {any} event @param {number} nowMs */
export function expBannerText(event, nowMs) {
  return runningExpEvents(event, nowMs).map((entry) => {
    const where = entry.arenaId === 0 ? 'every arena' : entry.arenaName || 'one arena';
    const minutes = Math.max(1, Math.ceil((entry.endsAt * 1000 - nowMs) / 60000));
    return `${entry.label ? `${entry.label}: ` : ''}${expTagText(entry.factor)} in ${where} for ${minutes} more minute${minutes === 1 ? '' : 's'}`;
  }).join(' · ');
}
