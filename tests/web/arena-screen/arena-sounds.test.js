// The arena's sounds through the page's engine on a fake audio context: what a cast, a door,
// the server, a step, a death and the ambient slot play, where they are heard, the arena's
// song, and that nothing plays once the screen has left.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ARENA_SONG, ArenaSounds, ambientSources } from '../../../web/arena-screen/arena-sounds.js';
import { SpellFx } from '../../../web/arena/index.js';
import { PROJECTILE } from '../../fixtures/spells/spell-file-builder.js';
import { dbToGain } from '../../../web/audio/index.js';
import { druidManifest } from '../../fixtures/audio/sound-manifests.js';
import { ev, midiFile, track } from '../../fixtures/audio/midi-writer.js';
import { engineWith, shortWave } from '../audio/engine-harness.js';
import { room, spellsOf } from '../arena/spell-kit.js';

const BASE = dbToGain(-3);
const close = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 1e-9, `${what}: ${actual} is not ${expected}`);
const song = midiFile({ format: 0, tracks: [track([ev.on(0, 0, 60), ev.off(480, 0, 60), ev.end()])] });

/** The engine with a few game sounds, each its own file. */
async function soundsWith({ record = {}, deathSound, players, files = {}, answers = {} } = {}) {
  const ids = [3, 9, 12, 17, 23, 30, 31, 40, 41, 50, 86];
  const harness = await engineWith({
    answers,
    sounds: ids.map((id) => [id, `s${id}.wav`]),
    files: { ...Object.fromEntries(ids.map((id) => [`sounds/s${id}.wav`, shortWave()])), ...files },
  });
  harness.engine.unlock();
  const sounds = new ArenaSounds({ audio: harness.engine, record, deathSound, players });
  return { ...harness, sounds };
}

/** The file a source plays, by its buffer's place in the decoded order. */
const startedIds = (engine) => engine.stats().recent;
const panOf = (source) => source.outputs[0].outputs[0].pan.value;

describe('spells', () => {
  const spells = spellsOf([
    [1, 'Spark', PROJECTILE, { velocity: 400, cast_sound: 12, effect_sound: 17, effect_sound_range: 800 }],
    [2, 'Unmake', 8, { cast_sound: 12, effect_sound: 17, range: 300, effect_sound_range: 900 }],
  ]);

  test('a cast plays the spell\'s cast sound once, as the player\'s own', async () => {
    const { engine, context, sounds, settle } = await soundsWith();
    const fx = new SpellFx({ arena: room(6, 6).arena, spells, self: () => ({ id: 1, x: 96, y: 96, z: 0, height: 54 }), sound: sounds.fx });
    fx.castSounds(spells.get(1));
    await settle();
    assert.deepEqual(startedIds(engine), [12]);
    assert.equal(context.playing().length, 1);
    close(panOf(context.playing()[0]), 0, 'no place, no pan');
  });

  test('an impact is heard from its place: its distance level and its side', async () => {
    const { engine, context, sounds, settle } = await soundsWith();
    sounds.frame(0, 0, 0);
    sounds.fx.play(17, { x: 0, y: 300, range: 800 });
    sounds.fx.play(17, { x: 0, y: 5000, range: 800 });
    await settle();
    assert.deepEqual(startedIds(engine), [17], 'beyond its range it is not heard');
    const [source] = context.playing();
    close(source.outputs[0].gain.value, BASE * dbToGain(5 - Math.trunc((20 * 300) / 800)), 'level at 300 of 800');
    close(panOf(source), 0.85, 'to the side');
  });

  test('the cut and rate of a softened death sound reach the source', async () => {
    const { context, sounds, settle } = await soundsWith();
    sounds.fx.play(30, { x: 10, y: 0, range: 500, rate: 1.35, gain: 0.63, cutAfter: 0.45, fade: 0.08 });
    await settle();
    const [source] = context.playing();
    assert.equal(source.playbackRate.value, 1.35);
    assert.equal(source.stoppedAt, 0.45);
  });

  test('a dispell is heard as far as the larger of its sound ranges', async () => {
    const { engine, sounds, settle } = await soundsWith();
    sounds.frame(0, 0, 0);
    sounds.dispell(spells.get(2), 850, 0);
    sounds.dispell(spells.get(2), 950, 0);
    await settle();
    assert.deepEqual(startedIds(engine), [17]);
  });
});

describe('the Druid\'s own sounds', () => {
  /** Druid sounds whose files load, and druid-cast-big whose file does not. */
  function druidAnswers() {
    const manifest = druidManifest([{ key: 'druid-cast-small' }, { key: 'thorn-shot-impact' }, { key: 'briar-dart-impact' }, { key: 'druid-cast-big' }, { key: 'grove-loop' }]);
    const answers = { '/art/druid-sounds.json': manifest };
    for (const entry of manifest.sounds) answers[entry.ogg] = entry.file.includes('cast-big') ? 'bad ogg' : 'x'.repeat(200);
    return answers;
  }
  const spells = spellsOf([
    [400, 'Thorn Shot', PROJECTILE, { velocity: 600 }],
    [415, 'Thornstorm', PROJECTILE, { velocity: 400, cast_sound: 12 }],
    [1, 'Spark', PROJECTILE, { velocity: 400, cast_sound: 12 }],
  ]);

  test('a druid moment plays its own sound, heard over 1000 units; the ordinary one when its file does not load; nothing without either', async () => {
    const { engine, context, sounds, settle } = await soundsWith({ answers: druidAnswers() });
    sounds.frame(0, 0, 0);
    sounds.fx.play(30, { x: 0, y: 900, range: 300, druid: 'thorn-shot-impact', spellId: 400 });
    await settle();
    assert.deepEqual(startedIds(engine), [1108], 'thorn-shot-impact 900 away, beyond the spell\'s 300');
    sounds.fx.play(31, { x: 0, y: 100, range: 300, druid: 'druid-cast-big', spellId: 415 });
    sounds.fx.play(0, { druid: 'thornstorm-loop', spellId: 415 });
    await settle();
    assert.deepEqual(startedIds(engine), [1108, 31], 'druid-cast-big did not load: the ordinary sound; no file and no ordinary sound: nothing');
    sounds.fx.play(31, { x: 0, y: 100, range: 300, druid: 'briar-dart-impact', spellId: 471 });
    await settle();
    assert.deepEqual(startedIds(engine).slice(-1), [1114]);
    assert.equal(context.playing().at(-1).playbackRate.value, 0.89, 'Briar Dart II plays its druid sounds slower');
  });

  test('the spell effects hand their druid moments over: a druid cast sounds without a cast sound of its own', async () => {
    const { engine, sounds, settle } = await soundsWith({ answers: druidAnswers() });
    const fx = new SpellFx({ arena: room(6, 6).arena, spells, self: () => ({ id: 1, x: 96, y: 96, z: 0, height: 54 }), sound: sounds.fx });
    fx.castSounds(spells.get(400));
    fx.castSounds(spells.get(1));
    fx.castSounds(spells.get(415));
    await settle();
    assert.deepEqual(startedIds(engine).sort((a, b) => a - b), [12, 12, 1100], 'Thorn Shot: druid-cast-small; Thornstorm\'s druid-cast-big failed: its own cast sound');
  });

  test('druid one-shots and loops of the druid effects', async () => {
    const { engine, context, sounds, settle } = await soundsWith({ answers: druidAnswers() });
    sounds.frame(0, 0, 0);
    sounds.druid('thorn-shot-impact', { x: 0, y: 950 });
    sounds.druid('druid-cast-big', null, 9);
    sounds.druid('no-such-sound', null, 9);
    const place = { x: 0, y: 200, range: 1000 };
    const loop = sounds.druidLoop('grove-loop', place);
    await settle();
    assert.deepEqual(startedIds(engine).sort((a, b) => a - b), [9, 1108, 1112]);
    const looping = context.playing().find((source) => source.loop);
    assert.ok(looping, 'the grove loops');
    loop?.stop();
    sounds.stop();
    assert.equal(sounds.druidLoop('grove-loop', place), null, 'nothing once the screen left');
  });
});

describe('the arena', () => {
  test('a door opening plays its sound panned by where it is; a teleport\'s is the player\'s own', async () => {
    const { context, sounds, settle } = await soundsWith();
    const mechanics = { onSound: null };
    const undo = sounds.arena(mechanics);
    sounds.frame(0, 0, 0);
    mechanics.onSound(40, 0, -300, 'door');
    await settle();
    close(panOf(context.playing()[0]), -0.85, 'the door on the other side');
    mechanics.onSound(41, 5000, 0, 'door');
    mechanics.onSound(41, 5000, 0, 'teleport');
    mechanics.onSound(50, 0, 600, 'elevator');
    await settle();
    assert.equal(context.playing().length, 3, 'a door beyond 640 is not heard; the teleport is; the lift is');
    close(panOf(context.playing()[1]), 0, 'the teleport has no place');
    undo();
    assert.equal(mechanics.onSound, null);
  });

  test('the server\'s sounds: with a range at their place, without one as the player\'s own; bad ones ignored', async () => {
    const { engine, sounds, settle } = await soundsWith();
    sounds.frame(1000, 1000, 0);
    for (const event of [{ sound: 9, range: 400, x: 1100, y: 1000 }, { sound: 12, range: 400, x: 3000, y: 1000 }, { sound: 23, range: 0, x: 9000, y: 9000 },
      { sound: -1, range: 100, x: 0, y: 0 }, { sound: 2.5 }, null]) sounds.server(event);
    await settle();
    assert.deepEqual(startedIds(engine), [9, 23]);
  });

  test('a step plays the new floor texture\'s step sound; a texture without one plays nothing', async () => {
    const textures = new Map([[1, { stepSound: 31 }], [2, { stepSound: 0 }]]);
    const { engine, sounds, settle } = await soundsWith({ record: { misc: { texture: (n) => textures.get(n) } } });
    for (const texture of [1, 2, 7, 1]) sounds.step(texture);
    await settle();
    assert.deepEqual(startedIds(engine), [31, 31]);
  });

  test('named sounds and objectives: bias and shrine play, an unknown name does not', async () => {
    const { engine, sounds, settle } = await soundsWith();
    sounds.play('hurt');
    sounds.play('nothing');
    sounds.objective(['bias', 'orb', 'shrine']);
    await settle();
    assert.deepEqual(startedIds(engine), [3, 9, 86]);
  });

  test('death cries: the own one without a place, another within 2048, none without a cry or with screams off', async () => {
    const cries = new Map([[1, 40], [2, 41], [3, 41]]);
    const { engine, context, sounds, settle } = await soundsWith({ deathSound: (id) => cries.get(id), players: () => 30 });
    const me = { x: 0, y: 0 };
    sounds.frame(0, 0, 0);
    sounds.death(1, 2, 1, null, me);
    sounds.death(2, 1, 1, { x: 0, y: 1000 }, me);
    sounds.death(3, 1, 1, { x: 0, y: 3000 }, me);
    sounds.death(4, 1, 1, { x: 0, y: 10 }, me);
    sounds.death(2, 1, 1, null, me);
    await settle();
    assert.deepEqual(startedIds(engine), [40, 41]);
    assert.equal(engine.stats().counts.screams, 2);
    close(panOf(context.playing()[1]), 0.85, 'the other death to the side');
    engine.set({ screams: 'off' });
    sounds.death(1, 2, 1, null, me);
    await settle();
    assert.equal(engine.stats().counts.skipped, 1);
  });
});

describe('ambient sound and the listener', () => {
  const record = {
    grid: { objects: [{ type: 5, x: 200, y: 0 }, { type: 6, x: 0, y: 0 }, { type: 7, x: 900, y: 0 }] },
    olist: { byType: (type) => ({ 5: { ambientSound: 50, soundRange: 400 }, 6: { ambientSound: 0, soundRange: 400 }, 7: { ambientSound: 86, soundRange: 0 } })[type] },
  };

  test('only objects with an ambient sound and a range are sources', () => {
    assert.deepEqual(ambientSources(record), [{ id: 50, x: 200, y: 0, range: 400 }]);
    assert.deepEqual(ambientSources({}), []);
  });

  test('ambient sound starts on entry near its source and stops on leave', async () => {
    const { engine, context, sounds, settle } = await soundsWith({ record });
    sounds.frame(0, 0, 0);
    await settle();
    assert.equal(engine.ambientId(), 50);
    const [loop] = context.playing();
    assert.equal(loop.loop, true);
    const { gain, panner } = engine.ambientSlot;
    const scheduled = () => gain.gain.events.length + panner.pan.events.length;
    const before = scheduled();
    for (let i = 0; i < 10; i++) sounds.frame(0, 0, 0);
    assert.equal(scheduled(), before, 'standing still schedules nothing more');
    sounds.frame(0, 0, 0.5);
    assert.equal(scheduled(), before + 1, 'turning moves the pan alone');
    sounds.stop();
    assert.equal(engine.ambientId(), undefined);
    assert.ok(loop.stoppedAt !== undefined, 'the loop was stopped');
    sounds.play('hurt');
    sounds.frame(200, 0, 0);
    await settle();
    assert.equal(engine.ambientId(), undefined, 'nothing starts after leaving');
    assert.deepEqual(startedIds(engine), [], 'no sound after leaving');
  });

  test('the listener follows each frame in the engine\'s one record', async () => {
    const { engine, sounds } = await soundsWith();
    const listener = engine.listener;
    sounds.frame(10, 20, 1.5);
    sounds.frame(30, 40, -0.5);
    assert.equal(engine.listener, listener);
    assert.deepEqual({ ...engine.listener }, { x: 30, y: 40, yaw: -0.5 });
  });
});

describe('music and mute', () => {
  test('the song switches from the menu\'s to the arena\'s and back', async () => {
    const { engine, reads, sounds, settle } = await soundsWith({ files: { 'sounds/lobby.mid': song, 'sounds/arena.mid': song } });
    engine.music({ name: 'lobby' });
    await settle();
    assert.equal(engine.songPlaying, 'lobby');
    sounds.arena(null);
    await settle();
    assert.equal(engine.songPlaying, ARENA_SONG.name);
    sounds.stop();
    engine.music({ name: 'lobby' });
    await settle();
    assert.equal(engine.songPlaying, 'lobby');
    assert.deepEqual(reads.filter((path) => path.endsWith('.mid')), ['Sounds/lobby.mid', 'Sounds/arena.mid'], 'each song read once');
    assert.equal(engine.stats().counts.songs, 3);
    engine.synth.stop();
  });

  test('mute silences the master bus and stops the song; unmuting starts it again', async () => {
    const { engine, sounds, settle } = await soundsWith({ files: { 'sounds/arena.mid': song } });
    sounds.arena(null);
    await settle();
    assert.ok(engine.synth.playing());
    engine.toggleMute();
    assert.equal(engine.master.gain.value, 0);
    assert.equal(engine.synth.playing(), null);
    engine.toggleMute();
    await settle();
    assert.ok(engine.synth.playing());
    close(engine.master.gain.value, 0.8 ** 2, 'the master volume squared');
    engine.synth.stop();
  });

  test('the announcer\'s lines are decoded ahead only while it speaks', async () => {
    const { engine, sounds, fetched, settle } = await soundsWith();
    engine.set({ announcer: false });
    sounds.arena(null);
    await settle();
    assert.equal(fetched.length, 0);
    engine.set({ announcer: true });
    sounds.arena(null);
    await settle();
    assert.deepEqual(fetched.map(([url]) => url), ['/art/announcer-sounds.json']);
  });
});
