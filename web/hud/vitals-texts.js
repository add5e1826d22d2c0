/**
 * The words and widths of the vitals bars, the experience bar and this match's experience.
 *
 * @typedef {{ hp: number, maxHp: number, sp: number, maxSp: number, fatigue: number, maxFatigue: number, running: boolean, inPool: boolean, ley: number, songManaPct: number, songFatiguePct: number }} VitalsView
 * @typedef {{ id: 'hp' | 'sp' | 'fat' | 'ley', label: string, pct: number, num: string, title: string, low: boolean, pool: boolean, song: boolean }} BarText
 * @typedef {{ fraction: number, into: number, span: number, ascension: number, max: boolean }} Ascension
 * @typedef {{ combat: number, objective: number, bonus: number }} MatchExp
 */

export const LEY_MAX = 30;
const LEY_REFILL_S = 40;

/** @param {number} value */
export const grouped = (value) => Math.round(value).toLocaleString('en-US');

/**
 * @param {number} value
 * @param {number} max
 * @returns {number} 0 to 100; 0 for a maximum of 0
 */
export function barPercent(value, max) {
  if (!(max > 0)) return 0;
  return Math.min(100, Math.max(0, (value / max) * 100));
}

/** @param {number} pct a signed percentage */
const signed = (pct) => `${pct > 0 ? '+' : ''}${pct}%`;

/**
 * The four bars of a vitals view.
 * @param {VitalsView} view
 * @returns {BarText[]}
 */
export function vitalsBars(view) {
  const hpNum = `${view.hp} / ${view.maxHp}`;
  const spNum = `${(view.sp / 100).toFixed(1)} / ${(view.maxSp / 100).toFixed(0)}`;
  const fatNum = `${Math.floor(view.fatigue / 100)}%${view.running ? ' running' : ''}`;
  const songLey = view.songManaPct !== 0;
  const songFat = view.songFatiguePct !== 0;
  const refill = LEY_REFILL_S - view.ley;
  const leyNum = songLey ? '' : view.ley > 0 ? `${refill} s` : 'slow';
  let leyTitle = `Ley - how fast your spell points refill: ${view.ley > 0 ? `full refill in ${refill} s` : 'full refill in 40 s or slower (never stopped: at least a slow trickle)'}`;
  if (songLey) leyTitle += ` before the song (refill ${signed(view.songManaPct)})`;
  const fatLabel = songFat ? `Fatigue ${signed(view.songFatiguePct)}` : 'Fatigue';
  const leyLabel = songLey ? `Ley ${signed(view.songManaPct)}` : 'Ley';
  return [
    { id: 'hp', label: 'Health', pct: barPercent(view.hp, view.maxHp), num: hpNum, title: `Health: ${hpNum}`, low: view.maxHp > 0 && view.hp / view.maxHp <= 0.35, pool: false, song: false },
    { id: 'sp', label: 'Spell points', pct: barPercent(view.sp, view.maxSp), num: spNum, title: `Spell points: ${spNum}`, low: false, pool: view.inPool, song: false },
    { id: 'fat', label: fatLabel, pct: barPercent(view.fatigue, view.maxFatigue), num: fatNum, title: `${fatLabel}: ${fatNum}`, low: false, pool: false, song: songFat },
    { id: 'ley', label: leyLabel, pct: barPercent(view.ley, LEY_MAX), num: leyNum, title: leyTitle, low: false, pool: false, song: songLey },
  ];
}

/**
 * The experience bar.
 * @param {{ level: number, exp: number, start: number, next: number, max: boolean, realLevel?: number | null, ascension?: Ascension | null, tip?: string }} progress
 * @returns {{ width: number, level: string, num: string, title: string, asc: boolean }}
 */
export function progressTexts({ level, exp, start, next, max, realLevel, ascension, tip }) {
  const span = Math.max(1, next - start);
  let width;
  if (ascension) width = Math.round(ascension.fraction * 100);
  else if (max) width = 100;
  else width = Math.min(100, Math.max(0, ((exp - start) / span) * 100));
  const mark = ascension && ascension.ascension > 0 ? `✦${ascension.ascension}` : '';
  const levelText = `Lv ${level}${realLevel ? ` (${realLevel})` : ''}${mark}`;
  let num;
  if (ascension?.max) num = `${grouped(exp)} exp (Ascension ${ascension.ascension}, the highest)`;
  else if (ascension) num = `${grouped(ascension.into)} / ${grouped(ascension.span)} to Ascension ${ascension.ascension + 1}  (${grouped(exp)} total)`;
  else if (max) num = `${grouped(exp)} exp (max level)`;
  else num = `${grouped(exp - start)} / ${grouped(span)} exp  (${grouped(exp)} total)`;
  return { width, level: levelText, num, title: `Level ${level}: ${num}${tip ? `\n${tip}` : ''}`, asc: Boolean(ascension) };
}

/**
 * This match's experience: what is kept so far, and how.
 * @param {MatchExp} match
 */
export function matchExpTexts(match) {
  const combat = Math.max(0, match.combat);
  const objective = Math.max(0, match.objective);
  const bonus = Math.max(0, match.bonus);
  const kept = combat + Math.min(objective, combat) + bonus;
  const over = objective > combat ? ` (${grouped(objective - combat)} over your combat experience: not kept)` : '';
  const title = `This match: +${grouped(kept)} experience kept so far - combat ${grouped(combat)}, objectives ${grouped(objective)}${over}, victory bonus ${grouped(bonus)}. Saved as you earn it: leaving keeps it, but leaving as a ghost costs level x 8 (x 13 with a Cleric on your team), and the victory bonus goes only to those still in the match at its end. Objective experience counts up to your combat experience.`;
  return { kept, text: `+${grouped(kept)} this match`, title };
}
