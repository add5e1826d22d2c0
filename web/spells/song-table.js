// The Bard's songs as the arena plays them: each song's key, colour family, effect, rank and
// the base song its ranks share; and the song-like spells that are never refused for running
// (the songs, Crescendo and Brace).

export const SONGS = Object.freeze([
  [531, 'marchOfHaste', 'gold', 'haste', 1, 531],
  [571, 'marchOfHaste2', 'gold', 'haste', 2, 531],
  [586, 'marchOfHaste3', 'gold', 'haste', 3, 531],
  [532, 'hymnOfMending', 'green', 'heal', 1, 532],
  [567, 'hymnOfMending2', 'green', 'heal', 2, 532],
  [583, 'hymnOfMending3', 'green', 'heal', 3, 532],
  [534, 'songOfTheLey', 'blue', 'ley', 1, 534],
  [576, 'songOfTheLey2', 'blue', 'ley', 2, 534],
  [537, 'balladOfCourage', 'red-gold', 'ballad', 1, 537],
  [579, 'balladOfCourage2', 'red-gold', 'ballad', 2, 537],
  [570, 'dirgeOfWeariness', 'grey-violet', 'dirge', 1, 570],
].map(([id, key, family, effect, rank, base]) => Object.freeze({ id, key, family, effect, rank, base })));

export const SONG_FAMILY_COLOURS = Object.freeze({
  gold: '#E2B84A',
  green: '#7FC77A',
  blue: '#6FA8E8',
  'red-gold': '#E07B4A',
  'grey-violet': '#9C8FB8',
});

export const CRESCENDO = 540;
export const BRACE = 596;

const SONGS_BY_ID = new Map(SONGS.map((song) => [song.id, song]));
const SONG_LIKE = new Set([...SONGS_BY_ID.keys(), CRESCENDO, BRACE]);

/** @param {number} id */
export function songOf(id) {
  return SONGS_BY_ID.get(id);
}

/** The base song of a song's ranks (two songs are the same song when their bases agree), else 0. @param {number} id */
export function songBase(id) {
  return SONGS_BY_ID.get(id)?.base ?? 0;
}

/** A song, Crescendo or Brace: never refused for running. @param {number} id */
export function isSongLike(id) {
  return SONG_LIKE.has(id);
}
