// A match with its sounds in headless Chromium against cv-serve and the fake servers: the
// page's own Web Audio context wakes at the first click, the arena's song and the torch's
// ambient loop start, a cast plays the spell's sound, and nothing fails on the way. The sounds
// and songs are the project's own (generated waves and MIDI).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { encodeObjects } from '../../fixtures/gamefiles/objects.js';
import { ev, midiFile, track } from '../../fixtures/audio/midi-writer.js';
import { stereoSine } from '../../fixtures/audio/wave-writer.js';
import { PROJECTILE, SpellFileBuilder } from '../../fixtures/spells/spell-file-builder.js';
import { emberInFortCaldera, enterFortCaldera } from './arena-page.js';

const CAST_SOUND = 5;
const TORCH_HUM = 7;
let harness;

const spellFile = () => new SpellFileBuilder(2, 1)
  .record(1, 'Spark', PROJECTILE, { imagenum: 1, velocity: 200, fatigue: 10, duration_timer: 5000, cast_sound: CAST_SOUND })
  .record(2, 'Flame Dart', PROJECTILE)
  .list(1, 'Fire Law', { 1: 1, 2: 2 })
  .classTable('magician', [1])
  .build();

const song = (note) => midiFile({ format: 0, tracks: [track([ev.on(0, 0, note), ev.off(960, 0, note), ev.end()])] });

before(async () => {
  harness = await emberInFortCaldera('arena-sounds', { spells: spellFile() });
  const { server, arena } = harness;
  server.gameFiles.putDerived('sounds', { count: 10, sounds: [{ id: CAST_SOUND, file: 'Cast.wav', volume: 5 }, { id: TORCH_HUM, file: 'Hum.wav', volume: 5 }] });
  server.gameFiles.put('Sounds/Cast.wav', stereoSine(4410));
  server.gameFiles.put('Sounds/Hum.wav', stereoSine(22050));
  for (const [name, note] of [['login', 60], ['characters', 62], ['lobby', 64], ['arena', 67]]) server.gameFiles.put(`Sounds/${name}.mid`, song(note));
  const objects = Object.keys(arena.files).find((path) => path.endsWith('/Objects.dat'));
  server.gameFiles.put(objects, encodeObjects({
    defs: [{ slot: 0, imagenum: 1, height: 40, ambientSound: TORCH_HUM, soundRange: 4000, name: 'Torch' }, { slot: 1, imagenum: 2, height: 60, name: 'Statue' }],
  }));
});

after(async () => {
  await harness?.close();
});

/** @param {import('playwright-core').Page} page @param {(sound: any) => boolean} check @param {string} what */
async function untilSound(page, check, what) {
  const deadline = Date.now() + 15000;
  let state = null;
  while (Date.now() < deadline) {
    state = await page.evaluate(() => globalThis.cvArena?.state() ?? null);
    if (state?.sound && check(state.sound)) return state.sound;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail(`${what}; the sound: ${JSON.stringify(state?.sound)}`);
}

test('a match plays its song, its ambient loop and a cast\'s sound, without errors', async () => {
  const { server } = harness;
  const warnings = [];
  const { context, page, problems } = await enterFortCaldera(harness, { beforeEnter: async (page) => page.on('console', (message) => {
    // The fake live server offers no announcer voices: their silence lines are the engine's own.
    const text = message.text();
    if (/sound|song|audio/i.test(text) && !/^sound: Announcer-/.test(text) && ['error', 'warning'].includes(message.type())) warnings.push(text);
  }) });

  await page.mouse.click(512, 320);
  await untilSound(page, (sound) => sound.running, 'the context runs after the first click');
  await untilSound(page, (sound) => sound.song === 'arena' && sound.counts.songs >= 1, 'the arena\'s song plays');
  await untilSound(page, (sound) => sound.ambient === TORCH_HUM, 'the torch hums in the ambient slot');

  server.sendToArena({ type: 'vitals', hp: 34, maxHp: 34, mana: 1150, maxMana: 1150, fatigue: 10000, maxFatigue: 10000, flags: 0, ley: 10, respawnMs: 0, songRates: null });
  await page.locator('.bar.hp .num', { hasText: '34 / 34' }).waitFor();
  const cast = server.nextMessage('castProjectile');
  await page.keyboard.press('KeyF');
  await cast;
  const sound = await untilSound(page, (now) => now.recent.includes(CAST_SOUND), 'the cast sound plays');
  assert.equal(sound.recent.filter((id) => id === CAST_SOUND).length, 1, 'once');
  assert.equal(sound.counts.failed, 0);
  assert.deepEqual(problems, []);
  assert.deepEqual(warnings, []);
  await context.close();
});
