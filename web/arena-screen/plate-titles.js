/**
 * What the title line of another player's plate shows, from the session's records: the season
 * badge, title and honour of the titles the server pushes (by lower-case name), the developer
 * and community-manager marks of the tavern lines it keeps (by lower-case name), and the bots
 * of the match table (by id). Taken once a frame; the records are read again only when they
 * changed, so a warm frame allocates nothing.
 *
 * @typedef {{ rank?: number, honour?: number, title?: string, ascension?: number }} TitleRow
 * @typedef {{ badge: string, seasonTitle: string, honour: boolean, ascension: number }} TitleFacts
 * @typedef {{ name?: unknown, developer?: boolean, communityManager?: boolean }} KeptLine
 * @typedef {{ id: number, flags: number }} TablePlayer
 * @typedef {{ badge?: string, seasonTitle?: string, honour?: boolean, staff?: 'dev' | 'cm' | null, bot?: boolean }} TitledPlayer
 */

const BOT = 1;
const NO_TITLE = Object.freeze({ badge: '', seasonTitle: '', honour: false, ascension: 0 });

/**
 * A titles row's badge ("R" and the season rank, none without a rank), title, honour and
 * Ascension.
 * @param {TitleRow | null | undefined} row
 * @returns {TitleFacts}
 */
export function titleFacts(row) {
  if (!row) return NO_TITLE;
  const rank = Number(row.rank);
  const ascension = Number(row.ascension);
  return {
    badge: Number.isInteger(rank) && rank > 0 ? `R${rank}` : '',
    seasonTitle: typeof row.title === 'string' ? row.title : '',
    honour: Number(row.honour) > 0,
    ascension: Number.isInteger(ascension) && ascension > 0 ? ascension : 0,
  };
}

/**
 * The staff marks of the kept tavern lines by lower-case name; a later line of a name wins.
 * @param {readonly KeptLine[]} lines
 * @returns {Map<string, 'dev' | 'cm' | null>}
 */
export function staffMarks(lines) {
  /** @type {Map<string, 'dev' | 'cm' | null>} */
  const marks = new Map();
  for (const line of lines) {
    if (typeof line?.name !== 'string' || line.developer === undefined) continue;
    marks.set(line.name.toLowerCase(), line.developer ? 'dev' : line.communityManager ? 'cm' : null);
  }
  return marks;
}

/**
 * The ids the match table flags as bots.
 * @param {{ players?: readonly TablePlayer[] } | null | undefined} table
 */
export function tableBots(table) {
  const bots = new Set();
  for (const player of table?.players ?? []) if (player && (player.flags & BOT) !== 0) bots.add(player.id);
  return bots;
}

export class PlateTitles {
  /** @type {WeakMap<object, TitleFacts>} */
  facts = new WeakMap();
  /** @type {Map<string, TitleRow> | null} */
  titles = null;
  /** @type {readonly KeptLine[] | null} */
  lines = null;
  linesLength = -1;
  /** @type {KeptLine | undefined} */
  lastLine = undefined;
  /** @type {Map<string, 'dev' | 'cm' | null>} */
  staff = new Map();
  /** @type {object | null | undefined} */
  table = null;
  /** @type {Set<number>} */
  bots = new Set();

  /**
   * The session's records of this frame.
   * @param {{ titles?: Map<string, TitleRow>, tavernChat?: readonly KeptLine[], match?: { players?: readonly TablePlayer[] } | null }} session
   */
  take(session) {
    this.titles = session.titles ?? null;
    const lines = session.tavernChat ?? null;
    const last = lines?.[lines.length - 1];
    if (lines !== this.lines || lines?.length !== this.linesLength || last !== this.lastLine) {
      this.lines = lines;
      this.linesLength = lines?.length ?? -1;
      this.lastLine = last;
      this.staff = staffMarks(lines ?? []);
    }
    if (session.match !== this.table) {
      this.table = session.match;
      this.bots = tableBots(session.match);
    }
  }

  /**
   * Sets a shown player's title facts.
   * @param {TitledPlayer & { id: number }} player
   * @param {string} lowerName
   * @param {boolean} npc its look is one only non-players wear
   */
  apply(player, lowerName, npc) {
    const row = this.titles?.get(lowerName);
    let facts = row && typeof row === 'object' ? this.facts.get(row) : NO_TITLE;
    if (!facts) {
      facts = titleFacts(row);
      this.facts.set(/** @type {object} */ (row), facts);
    }
    player.badge = facts.badge;
    player.seasonTitle = facts.seasonTitle;
    player.honour = facts.honour;
    player.staff = this.staff.get(lowerName) ?? null;
    player.bot = npc || this.bots.has(player.id);
  }
}
